/*
 * Arranges its child objects in a grid and shows a window of whole rows. Each change ends in
 * Refresh, which limits the first row, moves and toggles the cells and updates the scroll buttons.
 * Call it again whenever cells are added.
 */
#include "home/item_grid_scroll.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "level/ui_toggles.h"

namespace tarvolo {

const MethodTable& ItemGridScroll::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("Refresh", &ItemGridScroll::Refresh)
                                       .Add("OnClickScrollUp", &ItemGridScroll::OnClickScrollUp)
                                       .Add("OnClickScrollDown", &ItemGridScroll::OnClickScrollDown);
  return table;
}

// Columns are centred on x = 0 and rows go down: index 4 with 3 columns gives (0, -step.y).
Vector2 ItemGridScroll::CellPosition(int index, int columns, Vector2 step) {
  if (columns <= 0) return Vector2(0, 0);
  const float column = static_cast<float>(index % columns) - static_cast<float>(columns - 1) / 2;
  const float row = static_cast<float>(index / columns);
  return Vector2(column * step.x, -row * step.y);
}

int ItemGridScroll::RowCount() const {
  if (columns <= 0) return 0;
  const int cells = static_cast<int>(transform().children().size());
  // Rounds up: 7 cells in 3 columns need 3 rows.
  return (cells + columns - 1) / columns;
}

void ItemGridScroll::Refresh() {
  const int rows = RowCount();
  const int window = std::max(visibleRows, 1);
  // Keeps the last window full: 5 rows with 3 visible allow at most 2.
  firstRow = std::clamp(firstRow, 0, std::max(rows - window, 0));
  int index = 0;
  for (Transform* child : transform().children()) {
    const int row = columns > 0 ? index / columns : 0;
    if (auto* rect = child->gameObject().GetComponent<RectTransform>()) {
      rect->anchoredPosition = CellPosition(index - firstRow * columns, columns, cellStep);
    }
    child->gameObject().SetActive(row >= firstRow && row < firstRow + window);
    ++index;
  }
  SetShown(btnScrollUp, firstRow > 0);
  SetShown(btnScrollDown, firstRow + window < rows);
}

void ItemGridScroll::OnClickScrollUp() {
  // May reach -1; Refresh brings it back to 0.
  --firstRow;
  Refresh();
}

void ItemGridScroll::OnClickScrollDown() {
  ++firstRow;
  Refresh();
}

}  // namespace tarvolo
