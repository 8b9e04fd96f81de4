#pragma once
// A window that listens to grid events: it keeps every event block it receives, and the bytes
// the block held on arrival, for the test to read in its own time. For the program's own
// controls: application services that record the message boxes asked for and carry the
// project's instrument-names switch, and a parent that records the notifications it gets. For
// the network trees: fake modules in a table, and a parent that records its window messages.
// For the pictured controls: a picture folder of the test's own.

#include "core/appservices.h"
#include "core/hydromodfields.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/messagemanager.h"

#include <QList>
#include <QWidget>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QEvent>
#include <QObject>

#include <memory>
#include <vector>

class GridEventListener : public QObject {
public:
    std::vector<CMessageBlockHandle> Blocks;
    std::vector<QByteArray> Bytes;

    bool event(QEvent* e) override
    {
        if (CMessageBlockHandle block = CMessageManager::BlockOf(e)) {
            Blocks.push_back(block);
            Bytes.push_back(block->Bytes);
            return true;
        }
        return QObject::event(e);
    }
};

// Delivers every posted event.
inline void Deliver()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Installed while it lives: message boxes are not shown but recorded (text ids in order) and
// answered with the box's first button; the instrument-names switch is the test's.
class ControlServices : public CAppServices {
public:
    ControlServices() { SetAppServices(this); }
    ~ControlServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        Asked.append(textId);
        return DefaultMessageBoxAnswer(type);
    }
    bool IsKordelNamesProject() const override { return KordelNames; }

    QList<int> Asked;
    bool KordelNames = false;
};

// Control services that answer the texts of the shipped English table "DATA\QorRc.xml".
class ShippedTextServices : public ControlServices {
public:
    ShippedTextServices()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
    }
};

// A parent that records the header of every WM_NOTIFY its controls send it.
class NotifyParent : public QWidget {
public:
    QList<NMHDR> Headers;

    bool event(QEvent* e) override
    {
        if (const NMHDR* h = NotifyHeaderOf(e)) {
            Headers.append(*h);
            return true;
        }
        return QWidget::event(e);
    }
};

// A module or circuit as the trees read it: a table of its children with the module fields.
class FakeModule : public CTable, public IHydroModFields {
public:
    FakeModule(const QString& id, const QString& name, int pos, bool module, const QString& description = {})
        : CTable(nullptr, id), Name(name), Description(description), Pos(pos), Module(module)
    {
    }
    bool IsHydroMod() const override { return true; }
    QString GetHMName() const override { return Name; }
    QString GetDescription() const override { return Description; }
    int GetPos() const override { return Pos; }
    bool IsaModule() const override { return Module; }

    QString Name, Description;
    int Pos;
    bool Module;
};

// A network table and its modules, added parents first.
struct FakeNetwork {
    FakeNetwork() : Table(std::make_unique<CTable>(nullptr, QStringLiteral("PIPING_TAB"))) {}
    ~FakeNetwork()
    {
        // A table lets go of its children when it goes, so parents go before their children.
        Table.reset();
        for (auto& m : Modules)
            m.reset();
    }
    // Adds a module or circuit under parent (the network table when null).
    FakeModule* Add(CTable* parent, const char* name, int pos, bool module, const char* description = "")
    {
        Modules.push_back(std::make_unique<FakeModule>(QString::fromLatin1(name), QString::fromLatin1(name), pos,
                                                       module, QString::fromLatin1(description)));
        (parent ? parent : Table.get())->Insert(Modules.back()->GetIDPtr());
        return Modules.back().get();
    }
    std::unique_ptr<CTable> Table;
    std::vector<std::unique_ptr<FakeModule>> Modules;
};

// A parent that records every window message it is sent, in order.
class MessageParent : public QWidget {
public:
    struct Message {
        quint32 Number;
        quintptr WParam;
        qintptr LParam;
    };
    QList<Message> Messages;

    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e)) {
            Messages.append({m->Message(), m->WParam(), m->LParam()});
            return true;
        }
        return QWidget::event(e);
    }
    QList<quint32> Numbers() const
    {
        QList<quint32> n;
        for (const Message& m : Messages)
            n.append(m.Number);
        return n;
    }
};

// While it lives the program's pictures come from a folder of its own: each picture added is
// written as PNG and listed in the manifest under its number. The previous folder comes back
// when it goes.
class TestPictures {
public:
    TestPictures() : m_Previous(ProgramPictureFolder()) { SetProgramPictureFolder(m_Dir.path()); }
    ~TestPictures() { SetProgramPictureFolder(m_Previous); }

    void Add(int number, const QImage& image)
    {
        const QString file = QStringLiteral("%1.png").arg(number);
        image.save(QDir(m_Dir.path()).filePath(file));
        QFile manifest(QDir(m_Dir.path()).filePath(QStringLiteral("manifest.txt")));
        if (manifest.open(QIODevice::Append | QIODevice::Text))
            manifest.write(QStringLiteral("%1\t%2\ttest picture\n").arg(number).arg(file).toUtf8());
        manifest.close();
        SetProgramPictureFolder(m_Dir.path()); // read the manifest again
    }
    QString Path() const { return m_Dir.path(); }

private:
    QString m_Previous;
    QTemporaryDir m_Dir;
};
