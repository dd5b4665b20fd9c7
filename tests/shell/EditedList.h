#pragma once

#include "shell/ListWindow.h"

namespace qlts::test {

// A list window holding unsaved rows until its "save" runs; counts the saves.
class EditedList : public ListWindow {
public:
    explicit EditedList(int &saves)
        : ListWindow(QStringLiteral("zxlist"), QStringLiteral("thu"), QStringLiteral("Thử")), m_saves(saves)
    {
        setupCommands({{QStringLiteral("save"), QStringLiteral("Lưu"), 49, {}, 2}});
    }
    bool hasUnsavedChanges() const override { return m_changed; }

protected:
    void runCommand(const QString &command, bool) override
    {
        if (command == QLatin1String("save")) {
            ++m_saves;
            m_changed = false;
        }
    }

private:
    int &m_saves;
    bool m_changed = true;
};

} // namespace qlts::test
