#pragma once

class QWidget;

// The controls were sized for Arial's metrics (Liberation Sans has them); a fallback font runs
// wider and cuts texts off. Steps the window's font down by half points, to 6 at the least,
// until every push button's text fits inside its frame and every label with a buddy ends short
// of it; then sizes the labels no layout places to their text and widens check boxes that are
// too narrow for theirs.
void fitFontToControls(QWidget &window);
