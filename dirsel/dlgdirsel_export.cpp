// The direct selection's text export: the catalogue objects under the category item in the
// product database's text form, UTF-16 LE with byte-order mark and CR LF line ends.

#include "dirsel/dlgdirsel.h"

#include "app/quorraapp.h"
#include "catalogue/actuator.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "dirsel/dirselcatalogue.h"
#include "dirsel/dlgdirselexport.h"
#include "selection/keldatabase.h"
#include "ui/exttreectrl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr int kIdsExportFailed = 31585;

bool IsArticleObject(const CData* object)
{
    return dynamic_cast<const CDB_Product*>(object) || dynamic_cast<const CDB_Actuator*>(object);
}

// The object table a type entry names, when its first child is a product or an actuator.
CTable* ArticleTableOf(CDataBase* db, const CDB_StringID* type)
{
    CTable* table = DirSelTypeProducts(db, type);
    const std::vector<CData*> children = DirSelChildren(table);
    return !children.empty() && IsArticleObject(children.front()) ? table : nullptr;
}

CData* ExportFamilyOf(const CData* object)
{
    if (auto* product = dynamic_cast<const CDB_Product*>(object))
        return product->GetFamilyIDPtr().MP;
    return static_cast<const CDB_Actuator*>(object)->GetFamilyIDPtr().MP;
}

// The walk of the export: the sub-categories of C (only S when given), their types (only T),
// the articles of each type table (only of F), in table order.
void AppendExportObjects(const CDlgDirSel& dialog, const CDlgDirSel::CTreeItemData& item, bool exportAll, CBinOStream& out)
{
    CDataBase* db = dialog.GetProductDatabase();
    const CDB_StringID* category = item.GetCategory();
    for (CData* child : DirSelChildren(DirSelTable(db, category->GetID2()))) {
        auto* subCategory = dynamic_cast<CDB_StringID*>(child);
        if (!subCategory || (item.GetSubCategory() && subCategory != item.GetSubCategory()))
            continue;
        const std::vector<CData*> types = DirSelChildren(DirSelTable(db, subCategory->GetID2()));
        if (types.empty() || !ArticleTableOf(db, dynamic_cast<CDB_StringID*>(types.front())))
            continue;
        const bool setSubCategory = DirSelIsSetSubCategory(subCategory->GetID());
        for (CData* typeObject : types) {
            auto* type = dynamic_cast<CDB_StringID*>(typeObject);
            if (!type || (item.GetType() && type != item.GetType()))
                continue;
            for (CData* object : DirSelChildren(ArticleTableOf(db, type))) {
                if (!IsArticleObject(object) || (!exportAll && !dialog.IsShown(object)) ||
                    (item.GetFamily() && ExportFamilyOf(object) != item.GetFamily()))
                    continue;
                auto* product = dynamic_cast<CDB_Product*>(object);
                if (setSubCategory && product && product->GetPartOfaSet() == 0)
                    continue;
                object->WriteText(out, QString());
            }
        }
    }
}

} // namespace

void CDlgDirSel::OnBnClickedExport()
{
    CDlgDirSelExport question(this);
    if (question.exec() != QDialog::Accepted)
        return;
    const bool exportAll = question.IsExportAll();
    const QString chosen = QORApp ? QORApp->ChooseFile(true, QString(), QStringLiteral("txt"), QString()) : QString();
    if (chosen.isEmpty())
        return;
    // The chosen folder and name; any extension typed gives way to ".txt".
    const QFileInfo info(chosen);
    const QString path = QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".txt"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    CBinOStream out;
    out.WriteU16(0xFEFF);
    CTreeItemData* item = ItemData(m_pCategoryTree->currentItem());
    if (item && item->GetCategory())
        AppendExportObjects(*this, *item, exportAll, out);
    // Through a temporary beside the file: a failed write leaves no partial file and keeps an
    // earlier file of that name.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Data().size() && file.commit();
    QApplication::restoreOverrideCursor();
    if (!written && QORApp)
        QORApp->MessageBoxById(kIdsExportFailed, QDir::toNativeSeparators(path), MB_OK | MB_ICONERROR);
}
