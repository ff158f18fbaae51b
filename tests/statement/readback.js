// Put at the end of a copy of statement.html by statement_test and run in headless
// Chromium: reads back from the page's DOM what a reader sees, and leaves it in
// <pre id="dak-readback"> as NAME=VALUE lines, each value percent-encoded.
(function () {
  'use strict';
  const lines = [];
  const put = (name, value) => lines.push(name + '=' + encodeURIComponent(String(value)));

  // Text as it reads, formulas included: a subscript as _, a superscript as ^, the TeX
  // source that MathML carries for copying left out, runs of white space as one space.
  function linear(node) {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent.replace(/\s+/g, ' ');
    if (node.nodeType !== Node.ELEMENT_NODE) return '';
    const tag = node.localName;
    if (tag === 'annotation' || tag === 'annotation-xml') return '';
    const parts = Array.from(node.children).map(linear);
    if (tag === 'msub' && parts.length === 2) return parts[0] + '_' + parts[1];
    if (tag === 'msup' && parts.length === 2) return parts[0] + '^' + parts[1];
    if (node.namespaceURI === 'http://www.w3.org/1998/Math/MathML') {
      return tag === 'mi' || tag === 'mn' || tag === 'mo' || tag === 'mtext'
          ? node.textContent.trim() : parts.join('');
    }
    return Array.from(node.childNodes).map(linear).join('');
  }
  const read = (node) => (node ? linear(node).replace(/\s+/g, ' ').trim() : '');
  const script = document.currentScript;

  for (const id of ['input-file', 'output-file', 'time-limit', 'memory-limit']) {
    put(id, read(document.getElementById(id)));
  }
  document.querySelectorAll('#constraints li').forEach((li) => put('constraint', read(li)));
  document.querySelectorAll('#subtasks tbody tr').forEach((row) => {
    put('subtask', Array.from(row.cells).map(read).join('|'));
  });
  put('subtask-rule', read(document.getElementById('subtask-rule')));
  document.querySelectorAll('pre[id^="example-"]').forEach((pre) => put(pre.id, pre.textContent));
  put('title', document.title);

  // Anything the page would fetch: it must need nothing from outside.
  document.querySelectorAll('[src], [href], link, script, img, iframe, object, embed, video, audio, source')
      .forEach((element) => {
        if (element !== script) put('external', element.outerHTML.slice(0, 160));
      });
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (/url\(|@import|@font-face/.test(rule.cssText)) put('external', rule.cssText.slice(0, 160));
    }
  }

  // The page laid out as it is printed: the print rules switched on for the screen, and
  // the body as wide as the text area of the printed page, from the page's own @page rule.
  let pageRule = null;
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (rule instanceof CSSMediaRule && rule.media.mediaText === 'print') rule.media.mediaText = 'all';
      if (rule instanceof CSSPageRule) pageRule = rule;
    }
  }
  const margin = (side) => (pageRule ? pageRule.style.getPropertyValue('margin-' + side) : '');
  put('page-size', pageRule ? pageRule.style.getPropertyValue('size') : '');
  put('page-margin-left', margin('left'));
  put('page-margin-right', margin('right'));
  const pageWidths = {a4: '210mm', a5: '148mm', letter: '8.5in'};
  const pageWidth = pageRule ? pageWidths[pageRule.style.getPropertyValue('size').trim().toLowerCase()] : undefined;
  put('page-width', pageWidth || '');
  if (pageWidth) {
    document.body.style.width = 'calc(' + pageWidth + ' - ' + margin('left') + ' - ' + margin('right') + ')';
  }

  // A box whose content is wider than the box, or that reaches out of the text area:
  // in print, that is a line running into the margin or off the page.
  const area = document.body.getBoundingClientRect();
  put('text-area-width', area.width.toFixed(1));
  const describe = (element) =>
    element.localName + (element.id ? '#' + element.id : '') + ' "' + read(element).slice(0, 60) + '"';
  document.querySelectorAll('body *').forEach((element) => {
    if (element === script) return;
    const box = element.getBoundingClientRect();
    if (box.width === 0 && box.height === 0) return;
    if (box.right > area.right + 0.5 || box.left < area.left - 0.5) {
      put('overflow', describe(element) + ' spans ' + box.left.toFixed(1) + '..' + box.right.toFixed(1) +
          ' of ' + area.left.toFixed(1) + '..' + area.right.toFixed(1));
    } else if (element.clientWidth > 0 && element.scrollWidth > element.clientWidth + 1) {
      put('overflow', describe(element) + ' holds ' + element.scrollWidth + ' px in ' +
          element.clientWidth + ' px');
    }
  });

  const out = document.createElement('pre');
  out.id = 'dak-readback';
  out.textContent = '\n' + lines.join('\n') + '\n';
  document.body.appendChild(out);
})();
