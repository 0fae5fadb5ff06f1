// SPDX-License-Identifier: MIT
#include "harness.h"
#include "app/table.h"
class Smoke : public QObject { Q_OBJECT
private slots:
  void starts() {
    Game g;
    // Logged for reading only: none of these values is compared, so a different one does not fail
    // the test.
    qDebug() << g.form.ScaleWidth() << g.form.ScaleHeight() << g.card(24)->Caption() << g.card(24)->Value() << g.form.isMaximized();
    QCOMPARE(g.card(51)->Caption(), QString("row1"));
  }
};
QTEST_MAIN(Smoke)
#include "tst_smoke.moc"
