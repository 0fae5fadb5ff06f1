/* SPDX-License-Identifier: MIT
 * firstpaint.c: runs a program and reports when its first paint ended.
 *
 *   firstpaint OUT_FILE PROGRAM [ARGS...]
 *
 * The program is exec'd in place (same PID, so a caller measuring that PID
 * measures the program); a watcher forked off beforehand follows the X
 * server's damage on the root window. The first paint is the start-up
 * burst: from the first window mapped on the root after the exec (drawing
 * before it is the last program's window going away) up to the last
 * rectangle that is followed by QUIET_MS of no drawing at all. The watcher appends one line to OUT_FILE:
 * milliseconds from the exec to the end of that burst, and the number of
 * damage rectangles in it ("-" when nothing was drawn within LIMIT_MS).
 *
 * libXdamage's few calls are declared here, so that only the library,
 * not its development package, is needed.
 * Build: cc -O2 firstpaint.c -o firstpaint -lX11 -l:libXdamage.so.1
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef XID Damage;
Bool XDamageQueryExtension(Display *, int *, int *);
Damage XDamageCreate(Display *, Drawable, int);
#define XDamageReportRawRectangles 0

enum { QUIET_MS = 400, LIMIT_MS = 20000 };

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void report(const char *out, const char *line)
{
    FILE *f = fopen(out, "a");
    if (f) {
        fputs(line, f);
        fclose(f);
    }
}

static void watch(const char *out, double exec_ms)
{
    Display *dpy = XOpenDisplay(NULL);
    int ev_base, err_base;
    if (!dpy || !XDamageQueryExtension(dpy, &ev_base, &err_base)) {
        report(out, "-\tno-damage-extension\n");
        _exit(1);
    }
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    /* No program paints this early; if this watcher was, say so. */
    if (now_ms() - exec_ms > 25) {
        report(out, "-\twatcher-late\n");
        _exit(1);
    }

    double last = -1;
    long rects = 0;
    int mapped = 0;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify)
                mapped = 1;
            else if (e.type == ev_base && mapped) { /* XDamageNotify */
                last = now_ms();
                ++rects;
            }
        }
        const double t = now_ms();
        if (last < 0 && t - exec_ms > LIMIT_MS)
            break;
        if (last >= 0 && t - last >= QUIET_MS)
            break;
        const double until = last < 0 ? exec_ms + LIMIT_MS : last + QUIET_MS;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, (int)(until - t) + 1);
    }
    char line[64];
    if (last < 0)
        snprintf(line, sizeof line, "-\t0\n");
    else
        snprintf(line, sizeof line, "%.1f\t%ld\n", last - exec_ms, rects);
    report(out, line);
    XCloseDisplay(dpy);
    _exit(0);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: firstpaint OUT_FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    /* The time origin, a fraction of a millisecond before the exec. The
     * program is not kept waiting for the watcher to connect: that would
     * add to every figure taken from the exec on. */
    const double origin = now_ms();
    /* Twice forked, so that the watcher is no child of the program. */
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0)
            watch(argv[1], origin);
        _exit(0);
    }
    waitpid(child, NULL, 0);
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    return 127;
}
