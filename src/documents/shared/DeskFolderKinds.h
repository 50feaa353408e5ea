#pragma once

#include <QString>

namespace documents {

// The folder lists of the desk and the search results. The key a row is
// found again by: the delivery row for ReviewBack, Reviewed and for search
// results from the desk or the file cabinet; the document for the rest (a
// draft for the drafts).
enum class FolderList { Finished, InCirculation, AllSent, Reviewed, Drafts, SearchResults, ReviewBack };

// The four places a search looks in.
enum class SearchScope { Desk, SentBox, Cabinet, Drafts };
// The word a scope goes by ("桌面", "发件箱", "文件柜", "草稿箱").
QString scopeWord(SearchScope scope);

} // namespace documents
