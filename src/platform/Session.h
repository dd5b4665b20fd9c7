#pragma once

#include "Connection.h"
#include "TreeMode.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace qlts {

class HelperService;
class Database;

// The state every window shares for the whole run: who is working, on which database, with which
// display formats, and what the navigation trees have chosen. The program owns one; each test
// creates its own. Creating a session makes it the current one; destroying it restores the one
// before.
class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session &current();
    static bool exists();

    // Program
    QString versionText = QStringLiteral("3.3");
    QString appTitle = QStringLiteral("Quản lý tài sản");
    QString programFolder; // without a trailing separator
    QString settingsFilePath; // programFolder + "/kybZEMO.ini"

    // Helper service (settings file, messages, progress, text conversion)
    std::unique_ptr<HelperService> helper;

    // Connection settings and the open connections
    ConnectionSettings connection;
    std::unique_ptr<Database> db; // main connection
    std::unique_ptr<Database> nienCheDb; // year-based training database
    std::unique_ptr<Database> tinChiDb; // credit-based training database

    // Current user
    QString user; // account in upper case
    QString staffCode; // MaHS of the account
    bool isAdmin = false;

    // Display state read from the configuration store when the main window loads
    QString formatSo = QStringLiteral("### ### ### ###");
    QString formatTien = QStringLiteral("### ### ### ###");
    QString cuoibc;

    // The main window's year box: 2000 stands for every year.
    int yearBox = 2000;

    // The user's colour scheme, read at login from the settings file.
    struct ColourScheme {
        bool builtIn = true;
        int style = 10;
        int startColour = 16775671; // decimal RGB as the settings file keeps it
        int endColour = 16371644;
        int menuStyle = 9;
        QString backgroundPicture; // tiled behind the child windows
    };
    ColourScheme scheme;

    // The navigation trees' current node: the tree last worked in, the node's id or code, its caption, the top-level store unit of
    // a store node, the class code of a student node and the node's flag (given as `luu` to units
    // added under it).
    TreeMode treeMode = TreeMode::None;
    QString nodeId;
    QString nodeName;
    QString storeRootId;
    QString classCode;
    int nodeFlag = 0;

    // Codes waiting for a destination unit: assets from the asset register (moved in the store
    // tree) or staff members from the staff list (moved in the staff tree).
    enum class MoveKind { None, Assets, Staff };
    MoveKind pendingMoveKind = MoveKind::None;
    QStringList pendingMoves;

    // Activity-log lines the database refused for a moment (locked), as their bound values; they
    // are written before the next line that can be.
    QList<QVariantList> unwrittenLogLines;

    // The caption the message boxes carry.
    QString messageCaption() const;

private:
    Session *m_previous = nullptr;
};

} // namespace qlts
