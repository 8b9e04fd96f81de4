#include "selprod/pages/selprodpagehub.h"

CSelProdPageHub::CSelProdPageHub(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(8, articles, true, parent)
{
}

bool CSelProdPageHub::FillPage(bool, bool) { return false; }
