#pragma once

#include "udeLogin.h"
#include "zxMain.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qlts {

// The start window: a borderless splash that counts ticks of 100 ms and, on the 31st, opens the
// login dialog. A successful login loads the main window, which closes the splash when it first
// becomes active; a cancelled login closes the splash and with it the program.
class udeStart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoginTick = 31;

    explicit udeStart(QWidget *parent = nullptr);
    ~udeStart() override;

    // Shows the splash and starts counting.
    void start();
    // One tick of the timer.
    void tick();
    int ticks() const { return m_ticks; }
    bool timerRunning() const { return m_timer.isActive(); }

    udeLogin *loginDialog() const { return m_login; }
    zxMain *mainWindow() const { return m_main; }

signals:
    // The main window is loaded and shown.
    void mainWindowLoaded(zxMain *main);
    // The login was given up (or no connection could be opened for the main window): the program
    // ends. A splash window does not count as the program's last window, so this says it.
    void ended();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void checkPass(bool ok);

    QTimer m_timer;
    int m_ticks = 0;
    QPointer<udeLogin> m_login;
    QPointer<zxMain> m_main;
};

} // namespace qlts
