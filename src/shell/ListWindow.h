#pragma once

#include "CommandCenter.h"
#include "platform/Session.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace qlts {

class zxCmdBar;
class zxSheet;

// What every list window shares: the user's rights on the command that opened it, its command
// band (registered in the shell's registry, shown in its own command bar, activated with the
// window and removed when it closes), DoToolBar with the rights check and the error line
// "…-dootoolbar", the activity-log line caption + " -> " + button for every click, the grid menu,
// the progress display and a grid that fills the window below the bar.
class ListWindow : public QWidget, public ToolBarTarget {
    Q_OBJECT
public:
    enum ShortcutModifier { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
    struct Command {
        QString word;
        QString caption;
        int icon = 0;
        QString tooltip = {};
        int mask = 0; // rights bits the command needs
        bool separatorAfter = false;
        bool check = false;
        int keyCode = 0; // shortcut key (0: none), e.g. 'N'
        int modifier = 0; // ShiftKey, CtrlKey, AltKey, or their sum
    };

    ListWindow(QString menuKey, QString bandWord, QString bandCaption, QWidget *parent = nullptr);
    ~ListWindow() override;

    const QString &menuKey() const { return m_menuKey; }
    const QString &bandWord() const { return m_bandWord; }
    int rights() const { return m_rights; }
    zxSheet *grid() const { return m_grid; }
    zxCmdBar *commandBar() const { return m_bar; }
    // The key a command has in the registry: "form:" + handle + band word + "_" + word.
    QString toolKey(const QString &word);

    // Runs a command of the band: refused with a message when the user lacks its bits.
    void doToolBar(const QString &command, bool checked) override;
    // A click on the window's own command bar: DoToolBar, then the activity-log line.
    void clickTool(const QString &word, bool checked = false);

    // True when the window holds rows changed since they were read or saved, and saves them with
    // its "save" command.
    virtual bool hasUnsavedChanges() const;
    // Before the window closes or reads its rows again: with changes, asks whether to save them.
    // Yes saves (a save that fails keeps the window as it is), No lets them go, Cancel stops.
    // True when the window may go on.
    bool settleChanges();
    // Reads the rows again without asking, after the data changed under the window.
    virtual void reloadData() { }
    // True when moving records of `kind` into another unit changes what the window lists.
    virtual bool listsMovedRecords(Session::MoveKind kind) const
    {
        Q_UNUSED(kind);
        return false;
    }

    // After a save that could not write the rows another seat changed since the list was read
    // (named one a line): asks whether to read the list again. False at once when there are none.
    // Public for the editing windows that are no list windows (a catalogue) to ask the same.
    static bool askToReadChangedRowsAgain(const QStringList &rows);

protected:
    // Reads the rights on the menu key and registers the band with the commands they allow.
    void setupCommands(const QList<Command> &commands);
    // Reads the rights on the menu key again, for a window that holds them only for one command
    // (an administrator may change them while it stays open); the grid follows them.
    void readRightsAgain();
    // The window's own work for a command of its band.
    virtual void runCommand(const QString &command, bool checked) = 0;
    // The window name handed to the grid menu (the column chooser and caption overrides).
    virtual QString windowName() const { return objectName(); }
    // What the activity log says after the caption and " -> " when the window closes; `saved` when
    // its rows were saved on the way out.
    virtual QString closeLogText(bool saved) const
    {
        Q_UNUSED(saved);
        return QStringLiteral("Đóng cửa sổ");
    }
    // The records `codes` wait for the unit the user chooses next in a tree (an empty list waits
    // for nothing); cancelPendingMove drops what waits.
    static void beginPendingMove(Session::MoveKind kind, const QStringList &codes);
    static void cancelPendingMove();

    // Shows the progress display for the life of the object.
    class Progress {
    public:
        Progress(int total, const QString &caption);
        ~Progress();
        // One more of the total done (static: the rows of a long listing step it from anywhere).
        static void step(const QString &text = {});
    };

    QVBoxLayout *body() const { return m_body; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activated();
    void dropBand();

    QString m_menuKey;
    QString m_bandWord;
    QString m_bandCaption;
    int m_rights = 0;
    QHash<QString, int> m_masks;
    zxCmdBar *m_bar = nullptr;
    zxSheet *m_grid = nullptr;
    QVBoxLayout *m_body = nullptr;
    bool m_bandLive = false;
    bool m_savedOnSettle = false; // the last settleChanges saved the rows
    bool m_watchingActivation = false;
};

} // namespace qlts
