#pragma once
// The scheme picture library ("Imvora.dll" of the application, data/IMVORA): PNG pictures
// listed by name in the folder's manifest ("name variant file", read by the application), each
// with a JSON description beside it (the picture's file name with ".json"):
//   a dynamic scheme (base picture): {"anchors": [{"function": "BV_P", "x": 40, "y": 120,
//     "placement": 1, "direction": "N" or degrees, "mirrored": false, "exit": 2, "line": 5}]}
//   a component picture: {"points": [[x, y] or null, ... up to 6], "angles": [a0, a1, a2]}
// Library data is outside input: a picture that does not load or a description that does not
// parse gives no entry; an anchor outside the base picture, a point outside the component's
// picture or a non-finite angle is dropped; each drop is one line in the report sink naming
// the description file. Invariant: an entry, once read, is kept (and never changes) until the
// library is destroyed; pointers handed out stay valid that long.

#include "core/anchorpt.h"
#include "core/componentdesc.h"
#include "network_ui/schemes/enbitmap.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CReadReport;
class QJsonObject;
class QRect;

// A base picture: its file, its pixels (read once) and its anchor points in their order.
struct SDynCircSch {
    QString file;
    CEnBitmap picture;
    CAnchorPtList anchors;
};

// A component picture: its file, its pixels (read once) and its description (connection and
// exit points, exit angles).
struct SLibComponent {
    QString file;
    CEnBitmap picture;
    SComponentDesc desc;
};

class CSchemePictureLibrary {
public:
    // The file of a picture name; empty when the library has none.
    using Resolver = std::function<QString(const QString& name)>;

    // The application's picture folder (CQuorraApp::GetProductPicture, variant 0).
    CSchemePictureLibrary();
    // Pictures found by the resolver; drops go to the sink (the log when none).
    explicit CSchemePictureLibrary(Resolver resolver, CReadReport* sink = nullptr);
    ~CSchemePictureLibrary();
    CSchemePictureLibrary(const CSchemePictureLibrary&) = delete;
    CSchemePictureLibrary& operator=(const CSchemePictureLibrary&) = delete;

    // Null for an unknown name, a picture without description or a description of the
    // other kind.
    const SDynCircSch* GetDynCircSch(const QString& name);
    const SLibComponent* GetProductPicture(const QString& name);

private:
    struct SEntry;
    const SEntry* Entry(const QString& name);
    // Fills the entry from the description beside the picture (of that size); false when none is usable.
    bool ReadDescription(const QString& picture, const QSize& size, SEntry& entry) const;
    // The anchors or the points and angles of a description; what is unusable is dropped.
    SDynCircSch ReadScheme(const QJsonObject& root, const QRect& inside, const QString& picture) const;
    SLibComponent ReadComponent(const QJsonObject& root, const QRect& inside, const QString& picture) const;

    Resolver m_Resolver;
    CReadReport* m_pSink;
    QHash<QString, std::shared_ptr<SEntry>> m_Entries; // null entry: name known to be absent
};

// The library of the running application, made on first use (GUI thread only).
CSchemePictureLibrary& AppSchemePictureLibrary();
