#pragma once
// Helpers shared by the project tests: a project with its classes registered, application
// services whose message boxes answer from a script, and small pipe databases.

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/registerproject.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

// Installed while it lives: message boxes answer the scripted buttons in turn (the box's first
// button once the script is used up) and record the text ids they were asked with.
class ScriptedServices : public CAppServices {
public:
    explicit ScriptedServices(std::deque<int> answers = {}) : m_Answers(std::move(answers)) { SetAppServices(this); }
    ~ScriptedServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        m_Asked.append(textId);
        if (m_Answers.empty())
            return DefaultMessageBoxAnswer(type);
        const int answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }
    const QList<int>& Asked() const { return m_Asked; }

private:
    std::deque<int> m_Answers;
    QList<int> m_Asked;
};

// A new project with every project class registered.
inline void NewProject(CKelDatastruct& project)
{
    RegisterProjectClasses();
    ASSERT_TRUE(project.Init());
}

inline CData* MakeObject(CDataBase& db, CTable* parent, const QString& cls, const QString& id)
{
    IDPTR ref;
    if (!db.CreateObject(ref, cls, id))
        return nullptr;
    if (parent)
        parent->Insert(ref, true);
    return ref.MP;
}

// Adds to the database's PIPE_TAB a series of the given pipes (fixed ones are catalogue series).
inline CTable* AddPipeSeries(CDataBase& db, const QString& seriesID, const QStringList& pipeIDs, bool fixed = false)
{
    RegisterProjectClasses();
    auto* series = static_cast<CTable*>(MakeObject(db, GetPipeTable(&db, true), QStringLiteral("CTable"), seriesID));
    if (!series)
        return nullptr;
    for (const QString& id : pipeIDs) {
        auto* pipe = static_cast<CDB_Pipe*>(MakeObject(db, series, QStringLiteral("CDB_Pipe"), id));
        if (pipe) {
            pipe->SetFixed(fixed ? 1 : 0);
            pipe->SetDi(0.02);
        }
    }
    return series;
}

// The IDs of the series of the database's PIPE_TAB, in ID order.
inline QStringList PipeSeriesIDs(CDataBase& db)
{
    QStringList ids;
    CTable* pipes = GetPipeTable(&db, false);
    if (!pipes)
        return ids;
    for (int i = 0; i < pipes->GetChildren().GetCount(); ++i)
        ids.append(pipes->GetChildren().At(i)->GetID());
    return ids;
}

// Installs the catalogue, the user pipe database and the project for the test's duration.
struct InstalledDatabases {
    InstalledDatabases(CDataBase* catalogue, CDataBase* userPipes, CDataBase* project = nullptr)
    {
        SetCatalogueDatabase(catalogue);
        SetUserPipeDatabase(userPipes);
        SetProjectDatabase(project);
    }
    ~InstalledDatabases()
    {
        SetCatalogueDatabase(nullptr);
        SetUserPipeDatabase(nullptr);
        SetProjectDatabase(nullptr);
    }
};
