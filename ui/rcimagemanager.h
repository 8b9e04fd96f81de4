#pragma once
// The shared image lists: small icons that many windows show (group boxes, trees, the pipe and
// print dialogs, the ribbon), each list built once from one picture strip of the program's
// picture library and handed out by a small integer id; a window that changes a list, or needs
// a blank image in front, asks for a copy of its own.
//
// Invariant: a shared list is built once and lives as long as the manager; GetImageList returns
// the same object every time and the caller never changes it. A missing picture or a strip with
// too few images gives blank images (and a line in the log), never a missing list. One manager
// per application; GUI thread only (pixmaps).

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>

#include <map>
#include <memory>

// Equal-sized images in a row, cut from picture strips. An invalid mask colour keeps the
// pictures' own transparency; a valid one makes its pixels transparent.
class CImageList {
public:
    CImageList(const QSize& imageSize, int bitsPerPixel);

    QSize GetImageSize() const { return m_Size; }
    // 32 for a colour list, 1 for a masked one.
    int GetBitsPerPixel() const { return m_iBits; }
    int GetImageCount() const { return int(m_Images.size()); }
    // Appends the strip cut into images of the list's width (a last partial image is dropped);
    // the index of the first image added, -1 when the strip holds none.
    int Add(const QPixmap& strip, const QColor& mask);
    // Appends a fully transparent image; its index.
    int AddBlank();
    // Null past the end.
    QPixmap GetPixmap(int index) const;
    QIcon GetIcon(int index) const;
    QList<QIcon> GetIcons() const;
    QList<QPixmap> GetPixmaps() const { return m_Images; }

private:
    QSize m_Size;
    int m_iBits;
    QList<QPixmap> m_Images;
};

// One row of the descriptor table: the picture strip of a list, its image size, colour depth,
// initial count, growth step and mask colour.
struct SImageListDesc {
    int id;          // -1 ends the table
    int bitmap;      // picture number of the strip
    int width;       // pixels; images are square
    bool color32;    // 32-bit colour, else masked
    int initialCount;
    int growBy;
    bool maskBlack;  // black pixels are transparent; else the strip's own alpha
};

class CRCImageManager {
public:
    // Builds every list of the program's descriptor table and becomes the program-wide manager.
    CRCImageManager();
    // The same over another table (ended by id -1); for tests of lists that are absent.
    explicit CRCImageManager(const QList<SImageListDesc>& rows);
    virtual ~CRCImageManager();
    CRCImageManager(const CRCImageManager&) = delete;
    CRCImageManager& operator=(const CRCImageManager&) = delete;

    // The program's descriptor table: ids 0-7, 9, 13, 15 (8, 10, 11, 12, 14 do not exist).
    static const QList<SImageListDesc>& ProgramTable();

    // The shared list of the id, null for an id without list. Not to be changed or deleted.
    CImageList* GetImageList(int id) const;
    // A new list built from the id's row, owned by the caller, with a blank image 0 first when
    // asked; null for an id without list.
    std::unique_ptr<CImageList> CreateImageList(int id, bool withBlankImage) const;

private:
    void LoadAll();
    // The list of a row: the strip, padded with blank images up to the initial count.
    std::unique_ptr<CImageList> Build(int row, bool withBlankImage) const;

    QList<SImageListDesc> m_Table;
    std::map<int, std::unique_ptr<CImageList>> m_Lists;
    QMap<int, quint16> m_Rows;
};

// The manager while it exists, else null.
CRCImageManager* GetRCImageManager();
