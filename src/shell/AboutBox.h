#pragma once

#include <QString>

class QWidget;

namespace qlts {

class Session;

// What a support request needs to know about this copy of the program: version, build date, the
// database in use, the program folder and the Qt version, one per line.
QString supportText(const Session &session);

// The about box ("Giới thiệu"): the support text and a button that copies it. Non-modal, owned by
// the parent, deleted when closed.
QWidget *showAboutBox(QWidget *parent, const Session &session);

} // namespace qlts
