/*
 * Follows a grid event block through its life. A Notify call of CMessageManager packs one block
 * and posts it to the listeners registered for that event bit; ReadMessage turns it into a typed
 * message and counts down the readers kept in the block, which is marked Freed when the last one
 * has read. Events are posted, so Deliver has to run before a test looks at what a listener
 * collected. Masks, destroyed listeners, malformed blocks, copies and the events of a real CSSheet
 * are checked too.
 */
#include "grid_events_support.h"

#include "ui/ssheet.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>

#include <memory>

namespace {

// The fields follow a two-byte count and so start at offsets such as 2 and 6; qFromLittleEndian
// reads from a plain byte pointer and needs no alignment. There is no bounds check, so callers
// check the size first.
qint32 Int32At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
// The number of listeners that have still to read the block, held in its first two bytes.
quint16 Readers(const QByteArray& b)
{
    return qFromLittleEndian<quint16>(b.constData());
}

TEST(GridEvents, MouseBlockIsReadByEachListenerAndFreedByTheLast)
{
    CMessageManager manager;
    GridEventListener a, b;
    manager.RegisterNotificationHandler(&a, MM_LBUTTONDOWN);
    manager.RegisterNotificationHandler(&b, MM_LBUTTONDOWN);
    ASSERT_TRUE(manager.NotifyLButtonDown(77, 3, 7, 25, 40));
    Deliver();
    ASSERT_EQ(a.Blocks.size(), 1u);
    ASSERT_EQ(b.Blocks.size(), 1u);
    ASSERT_EQ(a.Blocks[0], b.Blocks[0]) << "one block serves every listener";

    const QByteArray bytes = a.Bytes[0];
    // Two bytes of reader count and ten 32-bit fields: 2 + 10 * 4 = 42, with the last field at
    // offset 38.
    ASSERT_EQ(bytes.size(), 42);
    EXPECT_EQ(Readers(bytes), 2);
    // family, type, grid, kind, column, row, x, y, wheel delta, capture gainer
    const std::vector<std::pair<int, qint32>> fields{{2, 0}, {6, 0},  {10, 77}, {14, 1}, {18, 3},
                                                     {22, 7}, {26, 25}, {30, 40}, {34, 0}, {38, 0}};
    for (auto [offset, value] : fields)
        EXPECT_EQ(Int32At(bytes, offset), value) << "offset " << offset;

    const CMessageBlockHandle block = a.Blocks[0];
    auto first = manager.ReadMessage(block);
    ASSERT_TRUE(first);
    EXPECT_FALSE(block->Freed);
    EXPECT_EQ(block->Bytes.mid(2), bytes.mid(2)) << "only the reader count changes between readers";
    EXPECT_EQ(Readers(block->Bytes), 1);
    // Another manager can take the second read, because the count lives in the block and not in
    // the manager that posted it. This read brings it from 1 to 0.
    auto second = CMessageManager().ReadMessage(block);
    ASSERT_TRUE(second);
    EXPECT_TRUE(block->Freed);
    for (const auto* m : {first.get(), second.get()}) {
        const auto* me = dynamic_cast<const CMessageManager::CSSheetMEMsg*>(m);
        ASSERT_TRUE(me);
        EXPECT_EQ(me->m_Grid, 77u);
        EXPECT_EQ(me->m_iKind, 1);
        EXPECT_EQ(me->m_iCol, 3);
        EXPECT_EQ(me->m_iRow, 7);
        EXPECT_EQ(me->m_iX, 25);
        EXPECT_EQ(me->m_iY, 40);
    }
    EXPECT_FALSE(manager.ReadMessage(block)) << "a freed block is not read again";
}

TEST(GridEvents, DestroyedListenersAreFailedPosts)
{
    CMessageManager manager;
    GridEventListener a, c;
    auto b = std::make_unique<GridEventListener>();
    for (QObject* w : {static_cast<QObject*>(&a), static_cast<QObject*>(b.get()), static_cast<QObject*>(&c)})
        manager.RegisterNotificationHandler(w, MM_KEYDOWN);
    // b is destroyed while still registered. Three were registered, but the block must count two
    // readers, or it would wait for a read that never comes.
    b.reset();
    ASSERT_TRUE(manager.NotifyKeyDown(5, 65));
    Deliver();
    ASSERT_EQ(a.Bytes.size(), 1u);
    EXPECT_EQ(Readers(a.Bytes[0]), 2);
    // Twenty bytes of payload after the count, half of what a mouse event carries.
    EXPECT_EQ(a.Bytes[0].size(), 22);

    // Nobody left: nothing posted, the block freed by the poster.
    CMessageManager lonely;
    auto gone = std::make_unique<GridEventListener>();
    lonely.RegisterNotificationHandler(gone.get(), MM_SIZE);
    gone.reset();
    EXPECT_FALSE(lonely.NotifySize(5, 0, 100, 50));
    EXPECT_FALSE(lonely.PostToListeners(MM_KEYUP, nullptr));
}

TEST(GridEvents, SubscriptionsByMask)
{
    CMessageManager manager;
    GridEventListener a, b;
    // Of the two bits in 0x3000 only 0x1000 is kept. The second check below asks for 0x2000 and
    // the twelve low bits, none of which has a listener.
    manager.RegisterNotificationHandler(&a, 0x3000);
    EXPECT_TRUE(manager.HasListeners(MM_FOCUSCELLMOVED));
    EXPECT_FALSE(manager.HasListeners(0x2000 | 0xFFF)) << "bits above 0x1000 are ignored";
    // Bit 0x1000 is now registered three times and the lower ones twice, yet each must list the
    // listener once, or it would get an event more than once.
    manager.RegisterNotificationHandler(&a, 0x1FFF);
    manager.RegisterNotificationHandler(&a, 0x1FFF);
    for (int bit = 1; bit <= 0x1000; bit <<= 1)
        EXPECT_EQ(manager.Listeners(bit).size(), 1) << "bit " << bit;
    // b was never registered, so removing it must leave the entries of a alone.
    manager.UnregisterNotificationHandler(&b, 0x1FFF);
    EXPECT_TRUE(manager.HasListeners(0x1FFF));
    manager.UnregisterNotificationHandler(&a, MM_MOUSEMOVE);
    EXPECT_FALSE(manager.HasListeners(MM_MOUSEMOVE));
    EXPECT_TRUE(manager.HasListeners(MM_MOUSEWHEEL));
    manager.UnregisterAllNotifications(&a);
    EXPECT_FALSE(manager.HasListeners(0x1FFF));
}

// Blocks made by hand: bad ones give no message and are still counted down.
TEST(GridEvents, BadBlocksGiveNullAndAreCountedDown)
{
    struct Case {
        const char* Name;
        qint32 Family, Type;
        int Size; // bytes after the reader count
    };
    // Family 0, type 0 is the mouse event, which needs 40 bytes after the count, so 30 are too
    // few. The last case has no room for both numbers.
    const Case cases[] = {
        {"unknown type", 0, 7, 40},
        {"unknown family", 3, 0, 40},
        {"shorter than its type", 0, 0, 30},
        {"no type at all", 0, 0, 4},
    };
    CMessageManager manager;
    for (const Case& c : cases) {
        auto block = std::make_shared<CMessageBlock>();
        block->Bytes = QByteArray(2 + c.Size, '\0');
        // With two readers the first failed read leaves 1 and the second frees the block, so a
        // listener that gets no message still gives up its share.
        qToLittleEndian<quint16>(2, block->Bytes.data());
        // Family and type fill the eight bytes after the count; in the 4-byte case writing them
        // would run past the buffer.
        if (c.Size >= 8) {
            qToLittleEndian<qint32>(c.Family, block->Bytes.data() + 2);
            qToLittleEndian<qint32>(c.Type, block->Bytes.data() + 6);
        }
        EXPECT_FALSE(manager.ReadMessage(block)) << c.Name;
        EXPECT_EQ(Readers(block->Bytes), 1) << c.Name;
        EXPECT_FALSE(manager.ReadMessage(block)) << c.Name;
        EXPECT_TRUE(block->Freed) << c.Name;
    }
    EXPECT_FALSE(manager.ReadMessage(nullptr));
}

TEST(GridEvents, CopiesAndTheBlockOfAnUnreadEvent)
{
    CMessageManager manager;
    GridEventListener a;
    manager.RegisterNotificationHandler(&a, MM_COLWIDTHCHANGED);
    ASSERT_TRUE(manager.NotifyColumnWidthChanged(9, 4));
    Deliver();
    // The copy is taken before the read: a is the only reader, so reading frees the block, and a
    // freed block gives no copy.
    const CMessageBlockHandle copy = CMessageManager::CopyMessageBlock(a.Blocks[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Bytes, a.Blocks[0]->Bytes);
    auto m = manager.ReadMessage(a.Blocks[0]);
    ASSERT_TRUE(dynamic_cast<CMessageManager::CSSheetCWCMsg*>(m.get()));
    EXPECT_TRUE(a.Blocks[0]->Freed);
    EXPECT_FALSE(copy->Freed) << "the copy is a block of its own";
    EXPECT_FALSE(CMessageManager::CopyMessageBlock(a.Blocks[0]));
    CMessageManager::FreeMessageBlock(copy);
    EXPECT_TRUE(copy->Freed);
    CMessageManager::FreeMessageBlock(nullptr);

    // A listener destroyed before its event is delivered takes its share of the block with it.
    std::weak_ptr<CMessageBlock> posted;
    {
        GridEventListener reader;
        auto doomed = std::make_unique<GridEventListener>();
        CMessageManager m2;
        m2.RegisterNotificationHandler(&reader, MM_SIZE);
        m2.RegisterNotificationHandler(doomed.get(), MM_SIZE);
        ASSERT_TRUE(m2.NotifySize(3, 0, 10, 20));
        // Delivers to reader alone; the event for doomed stays in the queue with its own hold on
        // the block.
        QCoreApplication::sendPostedEvents(&reader, 0);
        ASSERT_EQ(reader.Blocks.size(), 1u);
        posted = reader.Blocks[0];
        EXPECT_TRUE(m2.ReadMessage(reader.Blocks[0]));
        reader.Blocks.clear();
        EXPECT_FALSE(posted.expired()) << "the unread event still holds it";
        // Destroying a QObject removes the events still posted to it, and with this one goes the
        // last hold on the block.
        doomed.reset();
    }
    EXPECT_TRUE(posted.expired());
}

// The grid's own events: wheel towards the user, the clipboard shortcuts, payload ids.
TEST(GridEvents, SheetReportsWheelAndClipboardShortcuts)
{
    CSSheet sheet;
    sheet.Create(SS_WS_VISIBLE, QRect(0, 0, 200, 100), nullptr, 1);
    GridEventListener l;
    sheet.RegisterNotificationHandler(&l, MM_MOUSEWHEEL | MM_CLIPBOARD);
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The wheel goes to the viewport, as it does with a real mouse, the keys below to the sheet
    // itself.
    QCoreApplication::sendEvent(sheet.viewport(), &wheel);
    for (Qt::Key k : {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_A}) {
        QKeyEvent key(QEvent::KeyPress, k, Qt::ControlModifier);
        QCoreApplication::sendEvent(&sheet, &key);
    }
    Deliver();
    // One wheel event and four shortcuts, in the order they were sent.
    ASSERT_EQ(l.Blocks.size(), 5u);
    auto wheelMsg = sheet.ReadMessage(l.Blocks[0]);
    const auto* me = dynamic_cast<CMessageManager::CSSheetMEMsg*>(wheelMsg.get());
    ASSERT_TRUE(me);
    EXPECT_EQ(me->m_iKind, 5);
    EXPECT_EQ(me->m_iWheelDelta, -120);
    EXPECT_EQ(WindowFromId(me->m_Grid), &sheet) << "the payload names the grid by its id";
    // The value tells the shortcuts apart: C is 1, X is 2, V is 3 and A is 4.
    for (int i = 1; i <= 4; ++i) {
        auto m = sheet.ReadMessage(l.Blocks[size_t(i)]);
        const auto* ke = dynamic_cast<CMessageManager::CSSheetKEMsg*>(m.get());
        ASSERT_TRUE(ke);
        EXPECT_EQ(ke->m_iKind, 0);
        EXPECT_EQ(ke->m_iValue, i);
    }
}

} // namespace
