#pragma once
// Image lists: a row of images of one size, cut from bitmap strips, and the program's shared
// lists by number.
//
// Invariant: every image of a list has the list's size and is 32-bit with alpha (pixels of the
// mask colour a strip was added with are fully transparent). A list that was not created holds
// no image and accepts none. GUI thread only (pictures).

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

class CImageList {
public:
    // Creation flags, the platform's numbers: a masked list, 32-bit colour.
    enum : unsigned { ILC_MASK = 0x0001, ILC_COLOR32 = 0x0020 };

    CImageList();
    virtual ~CImageList();

    // An empty list of images width x height pixels; false (nothing made) for a size below 1.
    // The initial count and growth step do not limit the list: it takes every image added.
    bool Create(int width, int height, unsigned flags, int initialCount, int grow);
    bool IsCreated() const { return m_Size.isValid() && !m_Size.isEmpty(); }
    // Forgets the images and the size.
    void DeleteImageList();

    // Cuts the strip, left to right, into images of the list's size (a rest narrower than one
    // image is dropped) and appends them; pixels of the mask colour become transparent (an
    // invalid colour: none). The index of the first image added; -1 (nothing added) when the
    // list was not created or the strip is null or narrower than one image.
    int Add(const QImage& strip, const QColor& mask = QColor());

    int GetImageCount() const { return int(m_Images.size()); }
    QSize GetImageSize() const { return m_Size; }
    unsigned GetFlags() const { return m_Flags; }
    // The image of the index; null outside the list.
    QImage GetImage(int index) const;
    // The same as a pixmap (the platform's icon of the image); null outside the list.
    QPixmap GetIcon(int index) const;

private:
    QSize m_Size;
    unsigned m_Flags = 0;
    QList<QImage> m_Images;
};

// An image list built from one bitmap of the program's pictures (ProgramPicture).
class CTCImageList : public CImageList {
public:
    ~CTCImageList() override;

    // A 32-bit masked list of images width x height without growth, filled from the bitmap with
    // the mask colour transparent; false when the list cannot be made or the bitmap is missing
    // (what was added before stays). The shorter forms: square images as high as the bitmap
    // and mask white; the same with the mask given; square images of the size; and
    // width x height with mask white.
    bool CreateFromBitmap(int bitmapId, int width, int height, const QColor& mask);
    bool CreateFromBitmap(int bitmapId);
    bool CreateFromBitmap(int bitmapId, const QColor& mask);
    bool CreateFromBitmap(int bitmapId, int size);
    bool CreateFromBitmap(int bitmapId, int size, const QColor& mask);
    bool CreateFromBitmap(int bitmapId, int width, int height);
};

// Hands out the program's shared image lists by number; the application's list manager
// implements it and installs itself at start-up.
class IImageListProvider {
public:
    virtual ~IImageListProvider() = default;
    // The shared list of the number, null when there is none. The caller must not change it.
    virtual const CImageList* GetImageList(int id) const = 0;
};

// Installs the provider (not owned); null: there are no shared lists.
void SetImageListProvider(IImageListProvider* provider);
// The installed provider's list of the number; null without provider or list.
const CImageList* SharedImageList(int id);
