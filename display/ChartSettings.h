#pragma once

class Chart;
class DataContainer;

// Puts the step-response chart into its initial state: white, borderless, deaf to
// the mouse, both axes fixed at 0..10 and two unbound curves, red "Motor A" over
// containerA and lime "Motor B" over containerB; the names are what screen readers
// hear. The containers must outlive the chart's use of them.
void applyChartSettings(Chart& plot, DataContainer& containerA, DataContainer& containerB);

// The chart's texts in the language applied: the curves' names, the chart's accessible name
// and the words of its description. Again after the language changes.
void applyChartTexts(Chart& plot);
