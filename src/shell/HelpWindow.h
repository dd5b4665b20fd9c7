#pragma once

#include <QTextBrowser>

namespace qlts {

// The user guide, read in a window of the program itself: it needs no web browser on the
// workstation, and its links and pictures work from the installed folder.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &guidePath, QWidget *parent = nullptr);
};

} // namespace qlts
