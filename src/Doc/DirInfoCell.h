#pragma once
#include "Util/DirInfo.h"

namespace kit {
class TableView;
class TableViewCell;
} // namespace kit

// The row of one folder entry, as the document browser and the tools file picker show it: a subtitle
// cell reused under "testCellID" with the entry's name (at `textPointSize`), a grey detail of its date
// and size joined by "  •  ", its icon, and a disclosure mark for a folder.
kit::TableViewCell* dirInfoCell(kit::TableView* table, double textPointSize, const DirInfo& entry);
