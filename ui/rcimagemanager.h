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

#include "ui/imagelist.h"

#include <QList>
#include <QMap>

#include <map>
#include <memory>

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

class CRCImageManager : public IImageListProvider {
public:
    // Builds every list of the program's descriptor table and becomes the program-wide manager
    // (and the provider of SharedImageList).
    CRCImageManager();
    // The same over another table (ended by id -1); for tests of lists that are absent.
    explicit CRCImageManager(const QList<SImageListDesc>& rows);
    ~CRCImageManager() override;
    CRCImageManager(const CRCImageManager&) = delete;
    CRCImageManager& operator=(const CRCImageManager&) = delete;

    // The program's descriptor table: ids 0-7, 9, 13, 15 (8, 10, 11, 12, 14 do not exist).
    static const QList<SImageListDesc>& ProgramTable();

    // The shared list of the id, null for an id without list. Not to be changed or deleted.
    const CImageList* GetImageList(int id) const override;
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
