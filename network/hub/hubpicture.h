#pragma once
// CHubPicture: the working object of the hub selection. It holds one hub (a CDS_HmHub with its
// CDS_HmHubStation children) of the project database, builds and rebuilds it from the dialog's
// choices, copies and moves it between "TMPHUB_TAB" (the hub being edited) and "SELHUB_TAB"
// (selected hubs), deletes it, and draws it from the numbered pieces of the hub picture library.
// Invariant: every operation works on the current hub (m_HubIDPtr) and does nothing (false, 0,
// _NULL_IDPTR) without one. This header and hubpicture.cpp are the network layer's only use of
// Qt's image classes; QImage is declared here and defined where a caller draws.
//
// The picture library ("Ostrell.dll" of the application services): PNG pieces in the library's
// folder listed by number in its manifest (platform/picturemanifest.h). A piece the library lacks
// (or a library that is not there) leaves its place empty: no width, nothing painted.

#include "core/data.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CDataBase;
class CDS_HmHub;
class CDS_HydroMod;
class CTable;
class QImage;

// The pieces of the hub picture by number, from the library folder the application loaded.
class CHubPieceLibrary {
public:
    // The folder of "Ostrell.dll" as the application services name it.
    CHubPieceLibrary();
    explicit CHubPieceLibrary(const QString& folder);
    // The piece of the number; a null image when the library lacks it or the file does not load.
    QImage Load(int number) const;

private:
    QString m_Folder;
    QHash<int, QString> m_Files;
};

// A row of pictures joined side by side: each added piece is copied, the row grows by its width
// and takes the greatest height; joining fills that size with the background colour and copies
// the pieces from the left, top-aligned. A null piece adds nothing.
class CEnBitmapRow {
public:
    explicit CEnBitmapRow(unsigned int backgroundRgb = 0xFFFFFF);
    ~CEnBitmapRow();
    void AddBitmap(const QImage& piece);
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // A null image for an empty row.
    QImage Join() const;
    // As Join; throws std::invalid_argument for an empty row, which has nothing to show.
    QImage Compose() const;

private:
    unsigned int m_Background;
    std::vector<std::unique_ptr<QImage>> m_Pieces;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

class CHubPicture {
public:
    // Resource numbers of the library.
    static constexpr int kLabelBase = 7000; // label of position p: 7000 + p (1 to 8)
    static constexpr int kPlug = 1100;
    static constexpr int kEndPiece = 1300;
    static constexpr int kOverlay = 7010;
    static constexpr int kOutline4 = 5000, kOutline6 = 5001, kOutline8 = 5002;
    // Where labels, the overlay and the dimension text go (pixels from the top left).
    static constexpr int kLabelX = 18, kLabelY = 420;
    static constexpr int kOverlayX = 400, kOverlayY = 194;
    static constexpr int kTextX = 100, kTextY = 430;

    // One piece of the row, left to right: its resource number and the position label painted
    // on it (0 none).
    struct SPiece {
        int number = 0;
        int label = 0;
        bool operator==(const SPiece&) const = default;
    };

    // Works on the project database; the library is the application's unless given.
    CHubPicture();
    explicit CHubPicture(const CHubPieceLibrary& library);
    ~CHubPicture();
    CHubPicture(const CHubPicture&) = delete;
    CHubPicture& operator=(const CHubPicture&) = delete;

    // The current hub becomes the project object of the ID (none for an empty or absent ID);
    // returns the reference of the table that holds it, _NULL_IDPTR without hub.
    IDPTR FindHub(const QString& ID);
    CDS_HmHub* GetHub() const;
    // Builds or rebuilds the current hub in the table of tableID from the dialog's choices: the
    // same type keeps the hub, another type replaces it keeping its station objects, renew (or no
    // hub) builds a new one; stations added or removed from the highest position. Always
    // returns _NULL_IDPTR (also in out); the hub is GetHub(). A hub that cannot be created
    // leaves everything as it was.
    IDPTR BuildHub(IDPTR& out, const QString& tableID, int application, int stationCount, int mainPipesSide, bool built,
                   const QString& balTypeID, const IDPTR& stationConnect, int selectionMode, bool renew,
                   const QString& waterCharID);
    // The first station whose position is pos; _NULL_IDPTR when none.
    IDPTR GetStation(int pos) const;
    // Deletes a module of the project database with its children and closes up its siblings;
    // the current hub is forgotten when it was that module.
    void DeleteHub(const IDPTR& module);
    // From "TMPHUB_TAB" to "SELHUB_TAB", a hub without row number numbered after the stored ones;
    // false (nothing changes) when the hub lies elsewhere.
    bool MoveToSelected();
    // A full copy (hub and stations) inserted into the table; its reference, _NULL_IDPTR when
    // there is no hub or the copy cannot be created.
    IDPTR CopyHubToTable(const QString& tableID);
    IDPTR CopyHubInto(CTable* pTable);
    // Copies the current (selected) hub into an emptied "TMPHUB_TAB" for editing; the copy's
    // selection information names the hub it edits. When the table holds another hub being
    // edited, ask(22728, Yes/No with warning) is asked once before anything is deleted; any
    // answer but Yes leaves everything as it was. Without ask the application's message box asks.
    using AskFunction = std::function<int(int textId, int boxType)>;
    void EditHub(const AskFunction& ask = AskFunction());
    // Plugs that fill the manifold up to 4, 6 or 8 positions; 0 without hub or above 8 stations.
    int GetPlugCount() const;

    // The pieces of the hub picture in their order: body (when the hub has a return valve), one
    // piece per station that has one (plug or return valve), the plugs, the end piece.
    std::vector<SPiece> ComposePieces() const;
    // The hub picture; false without hub. Main pipes on the right: the mirror image with the
    // labels reading correctly.
    bool DrawHub(QImage& out) const;
    // DrawHub into the object's own picture.
    bool Refresh();
    const QImage& GetBitmap() const { return *m_pBitmap; }
    // The manifold outline with its dimensions (text 22664); false without hub or out.
    bool DrawOnBitmap(QImage* pOut) const;
    // The outline's length for the station count, m.
    static double GetHubLength(int stationCount);
    // Text 22664 with the hub's length, width and height in the user's length unit, then the
    // unit's name; empty without hub.
    QString GetDimensionText() const;

private:
    CTable* ProjectTable(const QString& ID) const;
    // A new hub created in the table, or null.
    CDS_HmHub* CreateHubIn(CTable* pTable) const;
    // Copies the hub with its stations into the new hub (stations created in it).
    static void CopyStations(const CDS_HmHub& from, CDS_HmHub& to, bool keepCvMode);
    int StationCount() const;

    IDPTR m_HubIDPtr;
    CDataBase* m_pPrjDB = nullptr;
    std::unique_ptr<CHubPieceLibrary> m_pLibrary;
    std::unique_ptr<QImage> m_pBitmap;
};
