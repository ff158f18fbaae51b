// The report page's style sheet, inline in the page: the verdicts' colours, the matrix,
// the chart and what changes on paper.
#pragma once

namespace dak::jury {

// The raw string goes into the page as it stands, so the text must not contain the closing
// sequence of its delimiter. The @media print block has to stay last: its .matrix.printed rule has
// the same specificity as the one above that hides that table, and the later rule wins. On paper
// the scrolling copy disappears and the printed one takes its place, so the page needs both.
// Series marks take currentColor from the colour set on their group. The limit line with
// data-share 1 is solid, others are dashed. print-color-adjust keeps the verdict backgrounds,
// which browsers may otherwise drop when printing.
inline constexpr const char* reportStyle = R"css(
body { font: 14px/1.4 "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 16px 24px;
       color: #1b1b1b; background: #fff; }
h1 { font-size: 22px; margin: 0 0 8px; }
h2 { font-size: 17px; margin: 22px 0 8px; }
pre { font: 12px/1.4 "DejaVu Sans Mono", Menlo, Consolas, monospace; background: #f4f4f4;
      padding: 8px 10px; border-radius: 4px; margin: 0; overflow-x: auto; }
table { border-collapse: collapse; }
.scroll { overflow-x: auto; }
.matrix.printed { display: none; }
.key { font-size: 12px; margin: 0 0 6px; }
.key span { display: inline-block; padding: 0 5px; margin: 0 2px 2px 0; border-radius: 3px;
            font-weight: 700; }
.matrix th, .matrix td { border: 1px solid #d4d4d4; padding: 1px 2px; text-align: center; }
.matrix th { background: #f2f2f2; font-size: 11px; }
.matrix th.dependent { background: #e6edf8; }
.matrix th.test-number { font-weight: normal; color: #555; min-width: 22px; padding: 1px; }
.matrix th.name { text-align: left; white-space: nowrap; padding: 2px 8px 2px 4px;
                  background: #fff; font-size: 13px; }
.matrix td.run { font-size: 10px; line-height: 1.15; min-width: 22px; padding: 1px; }
.run .verdict { display: block; font-weight: 700; }
.run .time { display: block; font: 9px "DejaVu Sans Mono", Menlo, Consolas, monospace; }
.matrix .group-start { border-left: 2px solid #6b6b6b; }
.matrix td.points, .matrix td.total { font-weight: 700; min-width: 28px; font-size: 12px; }
.matrix td.total { font-size: 14px; }
.matrix td.mismatch { outline: 3px solid #b00020; outline-offset: -3px; }
.matrix td.declaration { text-align: left; font-size: 12px; min-width: 90px; max-width: 300px;
                         padding: 2px 6px; }
.declaration ul { margin: 0; padding-left: 16px; }
.as-declared { color: #14532d; }
.differs { background: #fde2e2; color: #7f1010; font-weight: 700; }
.not-declared { color: #666; }
.swatch { display: inline-block; width: 11px; height: 11px; border-radius: 2px;
          margin-right: 6px; vertical-align: -1px; }
.v-ok { background: #c6ebc8; color: #14532d; }
.v-wa { background: #f6c1c1; color: #7f1010; }
.v-tl { background: #ffe08a; color: #664400; }
.v-ml { background: #ffc96b; color: #5c3400; }
.v-rt { background: #d8c7f0; color: #3d1c70; }
.v-pe { background: #c2dbf7; color: #0b3b6e; }
.v-cf { background: #3b3b3b; color: #fff; }
.v-se { background: #b3e3da; color: #0c4a3f; }
.not-scored { background: #ececec; color: #777; }
.lower { display: flex; flex-wrap: wrap; gap: 12px 36px; align-items: flex-start; }
.chart { margin: 0; width: 900px; max-width: 100%; }
.time-chart { width: 100%; height: auto; display: block; }
.time-chart .grid { stroke: #e4e4e4; stroke-width: 1; }
.time-chart .axis { stroke: #555; stroke-width: 1; }
.time-chart .tick { font-size: 11px; fill: #444; }
.time-chart .axis-title { font-size: 12px; fill: #222; }
.limit-line { stroke: #b00020; stroke-width: 1.5; stroke-dasharray: 7 4; }
.limit-line[data-share="1"] { stroke-dasharray: none; }
.limit-label { font-size: 11px; fill: #b00020; }
.series .trend { fill: none; stroke: currentColor; stroke-width: 1.2; opacity: 0.55; }
.series .accepted { fill: currentColor; }
.series .failed { fill: #fff; stroke: currentColor; stroke-width: 1.5; }
.series .stopped { fill: none; stroke: currentColor; stroke-width: 2; }
.legend { list-style: none; padding: 0; margin: 6px 0 0; display: flex; flex-wrap: wrap;
          gap: 2px 18px; font-size: 13px; }
.marker-key { font-size: 12px; color: #444; margin: 4px 0 0; }
.tests-table th, .tests-table td { border-bottom: 1px solid #e2e2e2; padding: 1px 10px;
                                   text-align: right; font-size: 12px; }
.tests-table th { background: #f2f2f2; }
.tests-table td.answer { font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace; }
.tests-table tr.group-start td { border-top: 2px solid #6b6b6b; }
.bounds-table th, .bounds-table td { border: 1px solid #d4d4d4; padding: 3px 8px;
                                     font-size: 12px; vertical-align: top; text-align: left; }
.bounds-table thead th { background: #f2f2f2; }
.bounds-table .tests-range { font-weight: normal; color: #555; }
.bounds-table .span { display: block; font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace;
                      white-space: nowrap; }
.limit { display: inline-block; padding: 0 4px; margin: 2px 3px 0 0; border-radius: 3px;
         white-space: nowrap; }
.limit.reached { background: #c6ebc8; color: #14532d; }
.limit.not-reached { background: #f6c1c1; color: #7f1010; font-weight: 700; }
.limit.ruled-out { background: #ececec; color: #777; }
@media print {
  @page { size: landscape; margin: 8mm; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  body { margin: 0; }
  .scroll { display: none; }
  .matrix.printed { display: table; margin: 0 0 12px; zoom: 0.85; }
  .matrix-section, .timing { break-inside: avoid; }
  h2 { break-after: avoid; }
  .lower { display: block; }
  pre { white-space: pre-wrap; }
}
)css";

}  // namespace dak::jury
