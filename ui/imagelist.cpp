/*
 * Cuts bitmap strips into equally sized 32-bit tiles and keeps each as its own image, fetched by
 * index. Create sets the tile size that Add cuts by, so it has to come first; the CreateFromBitmap
 * forms run both and all end in the one taking width, height and mask. Lookups of shared lists go
 * through one provider pointer held for the whole program.
 */
#include "ui/imagelist.h"

#include "platform/ui/picturelib.h"

#include <cstring>

namespace {
IImageListProvider* g_pImageListProvider = nullptr;
const QColor kWhite(255, 255, 255);
} // namespace

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

bool CImageList::Create(int width, int height, unsigned flags, int, int)
{
    // Clearing comes before the size check, so a refused size also empties a list that was in use.
    DeleteImageList();
    if (width < 1 || height < 1)
        return false;
    m_Size = QSize(width, height);
    m_Flags = flags;
    return true;
}

void CImageList::DeleteImageList()
{
    m_Images.clear();
    m_Size = QSize();
    m_Flags = 0;
}

int CImageList::Add(const QImage& strip, const QColor& mask)
{
    if (!IsCreated() || strip.isNull() || strip.width() < m_Size.width())
        return -1;
    QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    if (mask.isValid()) {
        // Alpha is left out of the comparison, so a pixel matches by colour whatever its opacity.
        const QRgb key = mask.rgb() & RGB_MASK;
        for (int y = 0; y < argb.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if ((line[x] & RGB_MASK) == key)
                    line[x] = 0;
        }
    }
    const int first = GetImageCount();
    // With 16-pixel tiles a 40-pixel strip gives tiles at x = 0 and 16; x = 32 fails because 48
    // exceeds 40.
    for (int x = 0; x + m_Size.width() <= argb.width(); x += m_Size.width()) {
        // A strip lower than the list leaves the rest of each image transparent.
        QImage image(m_Size, QImage::Format_ARGB32);
        image.fill(0);
        const QImage part = argb.copy(x, 0, m_Size.width(), qMin(m_Size.height(), argb.height()));
        // Both images are ARGB32 and equally wide, so a row of part fits a row of image exactly.
        for (int y = 0; y < part.height(); ++y)
            memcpy(image.scanLine(y), part.constScanLine(y), size_t(part.bytesPerLine()));
        m_Images.append(image);
    }
    return first;
}

QImage CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_Images[index] : QImage();
}

QPixmap CImageList::GetIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

CTCImageList::~CTCImageList() = default;

bool CTCImageList::CreateFromBitmap(int bitmapId, int width, int height, const QColor& mask)
{
    if (!Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 0))
        return false;
    // The old images are already gone here, so a missing bitmap leaves an empty list of the new
    // size.
    const QPixmap bitmap = ProgramPicture(bitmapId);
    if (bitmap.isNull())
        return false;
    return Add(bitmap.toImage(), mask) >= 0;
}

bool CTCImageList::CreateFromBitmap(int bitmapId)
{
    return CreateFromBitmap(bitmapId, kWhite);
}

bool CTCImageList::CreateFromBitmap(int bitmapId, const QColor& mask)
{
    // A null pixmap has height 0, which ends the call before the existing list is cleared.
    const int side = ProgramPicture(bitmapId).height();
    return side > 0 && CreateFromBitmap(bitmapId, side, side, mask);
}

bool CTCImageList::CreateFromBitmap(int bitmapId, int size)
{
    return CreateFromBitmap(bitmapId, size, size, kWhite);
}

bool CTCImageList::CreateFromBitmap(int bitmapId, int size, const QColor& mask)
{
    return CreateFromBitmap(bitmapId, size, size, mask);
}

bool CTCImageList::CreateFromBitmap(int bitmapId, int width, int height)
{
    return CreateFromBitmap(bitmapId, width, height, kWhite);
}

void SetImageListProvider(IImageListProvider* provider)
{
    g_pImageListProvider = provider;
}

const CImageList* SharedImageList(int id)
{
    return g_pImageListProvider ? g_pImageListProvider->GetImageList(id) : nullptr;
}
