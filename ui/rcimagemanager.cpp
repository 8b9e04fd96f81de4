#include "ui/rcimagemanager.h"

#include "core/readreport.h"
#include "platform/ui/picturelib.h"

#include <QImage>

namespace {

CRCImageManager* g_pImageManager = nullptr;

} // namespace

CImageList::CImageList(const QSize& imageSize, int bitsPerPixel) : m_Size(imageSize), m_iBits(bitsPerPixel) {}

int CImageList::Add(const QPixmap& strip, const QColor& mask)
{
    if (strip.isNull() || m_Size.width() <= 0 || strip.width() < m_Size.width())
        return -1;
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    if (mask.isValid()) {
        const QRgb key = mask.rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    const int first = GetImageCount();
    const int count = image.width() / m_Size.width();
    for (int i = 0; i < count; ++i) {
        // A strip lower than the images is placed at the top of a transparent square.
        QImage one(m_Size, QImage::Format_ARGB32);
        one.fill(Qt::transparent);
        const QImage part = image.copy(i * m_Size.width(), 0, m_Size.width(), std::min(m_Size.height(), image.height()));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                one.setPixel(x, y, part.pixel(x, y));
        m_Images.append(QPixmap::fromImage(one));
    }
    return first;
}

int CImageList::AddBlank()
{
    QPixmap blank(m_Size);
    blank.fill(Qt::transparent);
    m_Images.append(blank);
    return GetImageCount() - 1;
}

QPixmap CImageList::GetPixmap(int index) const { return index >= 0 && index < m_Images.size() ? m_Images[index] : QPixmap(); }

QIcon CImageList::GetIcon(int index) const
{
    const QPixmap pixmap = GetPixmap(index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QList<QIcon> CImageList::GetIcons() const
{
    QList<QIcon> icons;
    for (const QPixmap& p : m_Images)
        icons.append(QIcon(p));
    return icons;
}

const QList<SImageListDesc>& CRCImageManager::ProgramTable()
{
    static const QList<SImageListDesc> table = {
        {0, 2022, 16, true, 31, 1, false},
        {1, 1871, 16, true, 8, 1, false},
        {2, 2023, 16, false, 5, 1, true},
        {3, 1968, 16, true, 23, 1, false},
        {4, 2079, 16, true, 23, 1, false},
        {5, 1875, 16, true, 18, 1, false},
        {6, 1969, 16, false, 14, 1, true},
        {7, 607, 16, false, 31, 1, true},
        {9, 835, 16, true, 17, 1, false},
        {13, 667, 48, true, 12, 1, false},
        {15, 2168, 16, true, 22, 1, false},
        {-1, 0, 0, false, 0, 0, false},
    };
    return table;
}

CRCImageManager::CRCImageManager() : CRCImageManager(ProgramTable()) {}

CRCImageManager::CRCImageManager(const QList<SImageListDesc>& rows) : m_Table(rows)
{
    LoadAll();
    if (!g_pImageManager)
        g_pImageManager = this;
}

CRCImageManager::~CRCImageManager()
{
    if (g_pImageManager == this)
        g_pImageManager = nullptr;
}

void CRCImageManager::LoadAll()
{
    for (int row = 0; row < m_Table.size() && m_Table[row].id != -1; ++row) {
        std::unique_ptr<CImageList> list = Build(row, false);
        if (!list)
            continue;
        m_Lists[m_Table[row].id] = std::move(list);
        m_Rows.insert(m_Table[row].id, quint16(row));
    }
}

std::unique_ptr<CImageList> CRCImageManager::Build(int row, bool withBlankImage) const
{
    const SImageListDesc& d = m_Table[row];
    if (d.width <= 0)
        return nullptr;
    auto list = std::make_unique<CImageList>(QSize(d.width, d.width), d.color32 ? 32 : 1);
    if (withBlankImage)
        list->AddBlank();
    const QColor mask = d.maskBlack ? QColor(0, 0, 0) : QColor();
    const int first = list->GetImageCount();
    const QPixmap strip = ProgramPicture(d.bitmap);
    if (strip.isNull())
        CReadReport::Log().Add(0, QStringLiteral("PICTURES: picture %1 of image list %2 is missing; its images are blank")
                                      .arg(d.bitmap)
                                      .arg(d.id));
    list->Add(strip, mask);
    const int got = list->GetImageCount() - first;
    if (got < d.initialCount) {
        if (!strip.isNull())
            CReadReport::Log().Add(0, QStringLiteral("PICTURES: picture %1 holds %2 of the %3 images of image list %4; the rest are blank")
                                          .arg(d.bitmap)
                                          .arg(got)
                                          .arg(d.initialCount)
                                          .arg(d.id));
        for (int i = got; i < d.initialCount; ++i)
            list->AddBlank();
    }
    return list;
}

CImageList* CRCImageManager::GetImageList(int id) const
{
    const auto it = m_Lists.find(id);
    return it == m_Lists.end() ? nullptr : it->second.get();
}

std::unique_ptr<CImageList> CRCImageManager::CreateImageList(int id, bool withBlankImage) const
{
    if (m_Lists.find(id) == m_Lists.end() || !m_Rows.contains(id))
        return nullptr;
    return Build(m_Rows.value(id), withBlankImage);
}

CRCImageManager* GetRCImageManager() { return g_pImageManager; }
