#pragma once
// What the dialog tests share: services that answer the shipped English texts, record every
// message box (text ids in order) and give the answers scripted in Answers; the product
// categories of the installation, a catalogue whose PARAM_TECH differs from a new record's
// defaults, a new project over it, and Dp shown in kPa; the shipped fluids on request
// (LoadShippedFluids).
// Everything process-wide is given back at the end of each test.

#include "helpers/qstringprint.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QWidget>
#include <map>
#include <ostream>
#include <vector>
#include <gtest/gtest.h>


class RecordingServices : public CAppServices {
public:
    RecordingServices()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
        SetAppServices(this);
    }
    ~RecordingServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        Asked.push_back(textId);
        const auto scripted = Answers.find(textId);
        return scripted != Answers.end() ? scripted->second : DefaultMessageBoxAnswer(type);
    }

    // As the application reads its catalogue again: the radiator sets take the catalogue's
    // switch.
    void ReadDatabaseOptions() override
    {
        ++OptionsRead;
        SetProductCategorySwitch(ProductCategory::Trv, CatalogueTrv);
    }

    std::vector<int> Asked;
    // The answer of a text id's box (IDYES, IDNO, ...); the box's first button when not listed.
    std::map<int, int> Answers;
    int OptionsRead = 0;
    quint8 CatalogueTrv = 0;
};

// A widget that counts the window messages it is sent, by number.
class MessageCounter : public QWidget {
public:
    int Count(quint32 message) const { return int(Received.count(message)); }
    QList<quint32> Received;

    bool event(QEvent* e) override
    {
        if (const CWindowMessage* m = AsWindowMessage(e)) {
            Received.append(m->Message());
            return true;
        }
        return QWidget::event(e);
    }
};

// The control of a dialog or page by its control id; null when none.
template <class T>
T* Control(const QWidget* in, int id)
{
    for (T* w : in->findChildren<T*>())
        if (GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

class DialogsTest : public ::testing::Test {
protected:
    using TP = CDS_TechnicalParameter;
    static constexpr int kKiloPascal = 1; // unit index of "kPa"

    void SetUp() override
    {
        RegisterProjectClasses();
        m_iDpUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_DIFFPRESS);
        m_iKvUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, kKiloPascal);
        ASSERT_TRUE(m_Catalogue.Init());
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDS_TechnicalParameter"), QStringLiteral("PARAM_TECH")));
        m_Catalogue.GetpRootTable()->Insert(ref, true);
        m_pCatalogueTech = static_cast<TP*>(ref.MP);
        m_pCatalogueTech->SetValue(TP::eValvMinDp, 4000);
        m_pCatalogueTech->SetValue(TP::eDpCMinDp, 7000);
        m_pCatalogueTech->SetValue(TP::eProjectType, 1);
        ASSERT_TRUE(m_Pipes.Init());
        SetCatalogueDatabase(&m_Catalogue);
        SetUserPipeDatabase(&m_Pipes);
        SetProjectDatabase(&m_Project);
        ASSERT_TRUE(m_Project.Init());
        m_pTech = CKelDatastruct::GetpTechParams(&m_Project);
        ASSERT_TRUE(m_pTech);
        m_Project.ResetChanged();
        m_Project.ClearUnsaved();
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        SetUserPipeDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, m_iDpUnit);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, m_iKvUnit);
    }

    // ADDITIVE_TAB with water, the glycols and the user's fluid, and their property tables.
    void LoadShippedFluids()
    {
        QFile f(QStringLiteral(TARVELLO_SOURCE_DIR "/tools/catalogue/Keldb/20-fluids.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QByteArray utf16("\xff\xfe", 2);
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        CBinIStream in(utf16);
        int line = 0;
        m_Catalogue.ReadTextObjects(in, line);
        ASSERT_TRUE(m_Catalogue.Get(QStringLiteral("PROPYL_GLYC_CHAR")).MP);
    }
    static void Deliver() { QCoreApplication::processEvents(); }
    static QString Profile(const char* key)
    {
        return settings::GetProfileString(QStringLiteral("DialogTechParam"), QString::fromLatin1(key));
    }

    RecordingServices m_Services;
    CKelDatabase m_Catalogue; // answers the product queries (pipe series)
    CDataBase m_Pipes;
    CKelDatastruct m_Project;
    TP* m_pCatalogueTech = nullptr;
    TP* m_pTech = nullptr;
    int m_iDpUnit = 0;
    int m_iKvUnit = 0;
};
