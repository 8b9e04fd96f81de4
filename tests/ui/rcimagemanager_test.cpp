// The shared image lists: which exist, their sizes and counts, one object per id, copies with a
// blank image in front, mask colours, and strips that are missing or too short.

#include "ui/rcimagemanager.h"

#include "platform/ui/picturelib.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// True if every pixel is fully transparent, whatever its colour. A null image is not blank: the
// loops find nothing to test, and the last line returns false for it. A missing image therefore
// cannot pass as a blank one.
bool IsBlank(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return !image.isNull();
}

// QImage's comparison also takes the format into account, so both sides are brought to the same
// one first.
QImage Pixels(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// A Qt message handler is a plain function without a context argument, so the collected texts have
// to be global.
QStringList g_Log;
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_Log.append(text); }

} // namespace

TEST(RCImageManager, TheProgramsListsByIdWithTheirSizes)
{
    const CRCImageManager manager;
    // Constructing the manager is enough to make it the one the program finds; no separate
    // registration is needed.
    EXPECT_EQ(GetRCImageManager(), &manager);
    EXPECT_EQ(SharedImageList(0), manager.GetImageList(0)); // the provider of the shared lists
    // The expected size, count and colour flag per id. The ids have gaps, which the second loop
    // checks together with the values just outside the range.
    const struct {
        int id;
        int size;
        int count;
        unsigned flags;
    } lists[] = {
        {0, 16, 31, CImageList::ILC_COLOR32},  {1, 16, 8, CImageList::ILC_COLOR32},  {2, 16, 5, CImageList::ILC_MASK},
        {3, 16, 23, CImageList::ILC_COLOR32},  {4, 16, 23, CImageList::ILC_COLOR32}, {5, 16, 18, CImageList::ILC_COLOR32},
        {6, 16, 14, CImageList::ILC_MASK},     {7, 16, 31, CImageList::ILC_MASK},    {9, 16, 20, CImageList::ILC_COLOR32},
        {13, 48, 12, CImageList::ILC_COLOR32}, {15, 16, 22, CImageList::ILC_COLOR32},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.id);
        const CImageList* list = manager.GetImageList(l.id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetImageSize(), QSize(l.size, l.size));
        EXPECT_EQ(list->GetImageCount(), l.count);
        EXPECT_EQ(list->GetFlags(), l.flags);
        // Our own drawings: no image of a shipped strip is blank.
        for (int i = 0; i < list->GetImageCount(); ++i)
            EXPECT_FALSE(IsBlank(list->GetImage(i))) << i;
        EXPECT_EQ(manager.GetImageList(l.id), list); // shared: the same object every time
    }
    // For an unknown id a copy with a leading blank is refused as well, not returned as a list
    // holding just the blank.
    for (int id : {-1, 8, 10, 11, 12, 14, 16}) {
        EXPECT_EQ(manager.GetImageList(id), nullptr) << id;
        EXPECT_EQ(manager.CreateImageList(id, true), nullptr) << id;
    }
}

TEST(RCImageManager, ACopyIsNewAndMayStartWithABlankImage)
{
    const CRCImageManager manager;
    const CImageList* shared = manager.GetImageList(7);
    ASSERT_NE(shared, nullptr);
    for (bool blank : {true, false}) {
        SCOPED_TRACE(blank);
        std::unique_ptr<CImageList> copy = manager.CreateImageList(7, blank);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), shared);
        // The blank moves everything up by one: shared image 0 is copy image 1, and 31 images
        // become 32.
        const int offset = blank ? 1 : 0;
        ASSERT_EQ(copy->GetImageCount(), 31 + offset);
        if (blank) {
            EXPECT_TRUE(IsBlank(copy->GetImage(0)));
            EXPECT_EQ(copy->GetImage(0).size(), QSize(16, 16));
        }
        for (int i = 0; i < shared->GetImageCount(); ++i)
            EXPECT_EQ(Pixels(copy->GetImage(i + offset)), Pixels(shared->GetImage(i))) << i;
    }
    // Changing a copy leaves the shared list as it was.
    std::unique_ptr<CImageList> copy = manager.CreateImageList(0, false);
    // Only the count matters here, so the pixels of the added image are left unset.
    copy->Add(QImage(16, 16, QImage::Format_ARGB32));
    EXPECT_EQ(manager.GetImageList(0)->GetImageCount(), 31);
}

TEST(RCImageManager, MaskColoursStripsTooShortAndMissingPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two 4-pixel images: black with a red centre, then a half-transparent blue.
    QImage strip(8, 4, QImage::Format_ARGB32);
    // At 4 pixels per image, the 8 pixel width gives two images.
    strip.fill(QColor(0, 0, 0));
    strip.setPixel(1, 1, qRgb(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            strip.setPixel(x, y, qRgba(0, 0, 255, 128));
    ASSERT_TRUE(strip.save(dir.filePath(QStringLiteral("strip.png"))));
    QFile manifest(dir.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // One line per picture: number, file name and description, separated by tabs. Number 501 is
    // left out, so list 4 has no picture.
    manifest.write("500\tstrip.png\ttwo images\n");
    manifest.close();
    // Must be set before the manager is constructed, because the pictures are read in its
    // constructor.
    SetProgramPictureFolder(dir.path());
    g_Log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    // Three of the lists share picture 500 and differ in mask and in the number of images asked
    // for. The row with id -1 ends the table, so the row for id 5 behind it must have no effect.
    const CRCImageManager manager({{1, 500, 4, false, 2, 1, true},
                                   {2, 500, 4, true, 2, 1, false},
                                   {3, 500, 4, true, 5, 1, false},
                                   {4, 501, 4, true, 3, 1, false},
                                   {-1, 0, 0, false, 0, 0, false},
                                   {5, 500, 4, true, 2, 1, false}});
    // Handler and folder are put back before the lists are queried, so the messages checked below
    // come from the construction alone.
    qInstallMessageHandler(previous);
    SetProgramPictureFolder(QString());

    const struct {
        int id;
        int count;
        // An expected 0 means fully transparent, not black: opaque black is qRgb(0, 0, 0), whose
        // alpha is 255.
        QRgb corner;  // pixel 0,0 of image 0
        QRgb centre;  // pixel 1,1 of image 0
        bool lastBlank;
    } cases[] = {
        {1, 2, 0, qRgb(255, 0, 0), false},                      // black is transparent
        {2, 2, qRgb(0, 0, 0), qRgb(255, 0, 0), false},          // no mask: the strip as it is
        {3, 5, qRgb(0, 0, 0), qRgb(255, 0, 0), true},           // too short: padded with blanks
        {4, 3, 0, 0, true},                                     // missing picture: all blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CImageList* list = manager.GetImageList(c.id);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetImageCount(), c.count);
        const QImage first = Pixels(list->GetImage(0));
        EXPECT_EQ(first.pixel(0, 0), c.corner);
        EXPECT_EQ(first.pixel(1, 1), c.centre);
        EXPECT_EQ(IsBlank(list->GetImage(c.count - 1)), c.lastBlank);
    }
    // Pixel 2,2 of the second image is 6,2 of the strip, in the blue half; its partial alpha
    // survives loading without being rounded to opaque or transparent.
    EXPECT_EQ(qAlpha(Pixels(manager.GetImageList(2)->GetImage(1)).pixel(2, 2)), 128);
    EXPECT_EQ(manager.GetImageList(5), nullptr); // after the end of the table
    EXPECT_TRUE(manager.GetImageList(0) == nullptr);
    // List 1 holds images 0 and 1, so index 2 is just past the end and gives a null image.
    EXPECT_TRUE(manager.GetImageList(1)->GetImage(2).isNull());
    // One message each for the short strip and the missing picture, in table order; the lists that
    // fit are loaded silently.
    ASSERT_EQ(g_Log.size(), 2);
    EXPECT_TRUE(g_Log[0].contains(QStringLiteral("picture 500 holds 2 of the 5 images of image list 3"))) << g_Log[0].toStdString();
    EXPECT_TRUE(g_Log[1].contains(QStringLiteral("picture 501 of image list 4 is missing"))) << g_Log[1].toStdString();
}
