// The armory's list of coin guns grows with every gun the player wins, past the rows its card
// has room for. ItemGridScroll sits on such a list: it lays the cells out in a grid and shows
// a window of rows at a time, with an up and a down button to move the window by one row.
// The cells outside the window are hidden; the buttons show only where there is more to see.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class GameObject;

class ItemGridScroll : public Component {
  TARVOLO_COMPONENT(ItemGridScroll)

 public:
  bool wantsUpdates() const override { return false; }

  /// Where the cell at `index` of a grid of `columns` sits, the first row's middle at 0.
  static Vector2 CellPosition(int index, int columns, Vector2 step);

  /// Places every cell under this object from the window's first row on, keeps the window
  /// inside the rows there are, and shows the buttons that can move it.
  void Refresh();
  void OnClickScrollUp();
  void OnClickScrollDown();
  int RowCount() const;

  /// The grid, as the home screen lays out its other lists.
  int columns = 5;
  Vector2 cellStep{146, 116};
  int visibleRows = 4;
  /// The first row shown.
  int firstRow = 0;
  Handle<GameObject> btnScrollUp;
  Handle<GameObject> btnScrollDown;
};

}  // namespace tarvolo
