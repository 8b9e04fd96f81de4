#pragma once
// The order list of the selected-products pane: every page adds the articles of what it lists
// while it fills its grid; the article-list page and the exports read it. This holds only the
// list's lifecycle so far: the pane empties it before each refresh.

class CArticleGroupList {
public:
    // Frees every group.
    void Clear() { m_iCount = 0; }
    int GetCount() const { return m_iCount; }

private:
    int m_iCount = 0;
};
