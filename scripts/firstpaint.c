/* SPDX-License-Identifier: MIT
 * firstpaint.c: runs a program and reports, from the X server's own events,
 * when its window was mapped and when its first paint ended, and the CPU
 * the program had used by each.
 *
 *   firstpaint OUT_FILE PROGRAM [ARGS...]
 *
 * The program is exec'd in place (same PID, so a caller measuring that PID
 * measures the program); a watcher forked off beforehand follows the X
 * server's map events and damage on the root window, and reads the
 * program's CPU clock (user and system, all its threads, those ended too)
 * at the moment each event arrives:
 *   mapped  the first top-level window mapped on the root after the exec
 *           (with a window manager, the frame about the program's window,
 *           mapped once the window is in it)
 *   painted the start-up burst: from that map up to the last damage
 *           rectangle that QUIET_MS of no drawing at all follows (drawing
 *           before the map is the last program's window going away)
 * The watcher appends one line to OUT_FILE, tab-separated:
 *   map_ms map_cpu_ms paint_ms paint_cpu_ms paint_rects
 * in milliseconds from the exec ("-" for what did not happen within
 * LIMIT_MS, and a word in the last column for why).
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

/* The program's CPU so far, in ms; -1 once it is gone. */
static double cpu_ms(clockid_t clock)
{
    struct timespec t;
    if (clock_gettime(clock, &t) != 0)
        return -1;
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

static void fail(const char *out, const char *why)
{
    char line[96];
    snprintf(line, sizeof line, "-\t-\t-\t-\t%s\n", why);
    report(out, line);
    _exit(1);
}

static void watch(const char *out, double exec_ms, pid_t program)
{
    clockid_t clock;
    if (clock_getcpuclockid(program, &clock) != 0)
        fail(out, "no-cpu-clock");
    Display *dpy = XOpenDisplay(NULL);
    int ev_base, err_base;
    if (!dpy || !XDamageQueryExtension(dpy, &ev_base, &err_base))
        fail(out, "no-damage-extension");
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    /* No program maps a window this early; if this watcher was, say so. */
    if (now_ms() - exec_ms > 25)
        fail(out, "watcher-late");

    double map = -1, map_cpu = -1, last = -1, last_cpu = -1;
    long rects = 0;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && map < 0 && !e.xmap.override_redirect) {
                map = now_ms();
                map_cpu = cpu_ms(clock);
            } else if (e.type == ev_base && map >= 0) { /* XDamageNotify */
                last = now_ms();
                last_cpu = cpu_ms(clock);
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
    char line[160], a[32] = "-", b[32] = "-", c[32] = "-", d[32] = "-";
    if (map >= 0)
        snprintf(a, sizeof a, "%.1f", map - exec_ms);
    if (map_cpu >= 0)
        snprintf(b, sizeof b, "%.1f", map_cpu);
    if (last >= 0)
        snprintf(c, sizeof c, "%.1f", last - exec_ms);
    if (last_cpu >= 0)
        snprintf(d, sizeof d, "%.1f", last_cpu);
    snprintf(line, sizeof line, "%s\t%s\t%s\t%s\t%ld\n", a, b, c, d, rects);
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
    const pid_t self = getpid();
    /* Twice forked, so that the watcher is no child of the program. */
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0)
            watch(argv[1], origin, self);
        _exit(0);
    }
    waitpid(child, NULL, 0);
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    return 127;
}
