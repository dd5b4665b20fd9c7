/*
 * Runs the start-up splash. start centres and shows it and starts a 100 ms timer. tick counts
 * timeouts and creates the non-modal login dialog once the count reaches kLoginTick. checkPass
 * receives the login's result. A refusal, or a failure of openConnection, closes the splash and
 * emits ended. Success keeps the splash on top, creates the maximised main window and emits
 * mainWindowLoaded, and the splash fades out when that window is first activated. paintEvent draws
 * the session's title and version over a gradient.
 */
#include "udeStart.h"

#include "platform/Access.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "udeLogin.h"
#include "zxMain.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace qlts {

udeStart::udeStart(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("udeStart"));
    // Closing only hides the splash, so its owner keeps the object and the timer.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(480, 300);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &udeStart::tick);
}

udeStart::~udeStart()
{
    // m_login is a QPointer. It is null once the dialog has been deleted or checkPass has cleared
    // it, so this deletes nothing in those cases.
    delete m_login;
}

void udeStart::start()
{
    // Centred on the primary screen's available area. Without a screen the splash stays where it
    // was placed.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    m_timer.start();
}

void udeStart::tick()
{
    // Ticks 1 through 30 only count. The 31st stops the timer, and m_login prevents a second login
    // dialog from being created.
    if (++m_ticks < kLoginTick)
        return;
    m_timer.stop();
    if (m_login)
        return;
    m_login = new udeLogin(this);
    m_login->setWindowModality(Qt::NonModal);
    connect(m_login, &udeLogin::checkPass, this, &udeStart::checkPass);
    m_login->show();
}

void udeStart::checkPass(bool ok)
{
    if (m_login) {
        // The pointer is cleared right after the deferred delete, so the destructor does not
        // delete the dialog a second time.
        HelperService::fadeClose(m_login, 10, 3);
        m_login->deleteLater();
        m_login = nullptr;
    }
    if (!ok) {
        close();
        emit ended();
        return;
    }
    // Shown on top again, and repainted through processEvents, before openConnection blocks.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    QCoreApplication::processEvents();
    if (!openConnection()) {
        close();
        emit ended();
        return;
    }
    // The main window has no parent and deletes itself when closed. At that point the QPointer
    // m_main becomes null.
    m_main = new zxMain;
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    // Only a fade-out is started here. The splash is not deleted, because WA_DeleteOnClose is off.
    connect(m_main, &zxMain::firstActivated, this, [this] { HelperService::fadeClose(this, 10, 5); });
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    emit mainWindowLoaded(m_main);
    QCoreApplication::processEvents();
}

void udeStart::paintEvent(QPaintEvent *)
{
    const Session &s = Session::current();
    QPainter p(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(0x1b, 0x5e, 0x20));
    gradient.setColorAt(1, QColor(0x0d, 0x47, 0xa1));
    p.fillRect(rect(), gradient);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 22);
    title.setBold(true);
    p.setFont(title);
    p.drawText(rect().adjusted(20, 60, -20, -150), Qt::AlignCenter, s.appTitle);
    QFont product(QStringLiteral("Arial"), 14);
    p.setFont(product);
    p.drawText(rect().adjusted(20, 150, -20, -90), Qt::AlignCenter, QStringLiteral("kyb@ZEMO ") + s.versionText);
    QFont small(QStringLiteral("Arial"), 9);
    p.setFont(small);
    p.drawText(rect().adjusted(20, 0, -20, -16), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("Đang khởi động…"));
}

} // namespace qlts
