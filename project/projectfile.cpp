#include "project/projectfile.h"

#include "core/database.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/pipetable.h"

ProjectOpenResult OpenProjectFile(CKelDatastruct& project, const QString& path)
{
    switch (CheckDbFileHeader(path)) {
    case -2:
        return ProjectOpenResult::NewerFile;
    case 0:
    case 1:
        break;
    default:
        return ProjectOpenResult::NotAProjectFile;
    }
    // A save of this project that was killed left its temporary beside it.
    RemoveStaleSaveTemporaries(path);
    if (!project.LoadFile(path))
        return ProjectOpenResult::Damaged;
    project.CreateProjectTables();
    project.RenumberHMPos();
    project.DeleteEmptyOldSelections();
    project.RefreshBatchSelParameters();
    // The batch grids' column layouts live in the profile, not in the file: the opened record
    // takes them, as a new project does.
    if (auto* batch = dynamic_cast<CDS_BatchSelParameter*>(project.Get(QStringLiteral("PARAM_BATCHSEL")).MP))
        if (CDS_SelParameterBase::CCWContainer* layouts = batch->GetCWContainer())
            layouts->Read(batch->GetSectionName());
    project.NumberMeasuringData();
    project.NumberQuickMeasurements();
    // Tables added to an older file and the consumed pipe table are no change of the user's.
    project.ClearUnsaved();
    return ProjectOpenResult::Opened;
}

bool SaveProjectFile(CKelDatastruct& project, const QString& path, bool keepClipboard)
{
    if (!keepClipboard)
        project.ClearClipboard();
    project.SetVersion(QStringLiteral("4029"));
    CopyPipeTable(&project, GetUserPipeDatabase(), true);
    const bool saved = project.SaveTo(path);
    DeletePipeTable(&project);
    if (saved)
        project.ClearUnsaved();
    return saved;
}
