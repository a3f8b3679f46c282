// Contrast as the player sees it: colours the page asks for, measured against
// the pixels they are drawn on in a screenshot of the page (the canvas's
// panels included), with the WCAG formula.

// Every pair on screen now: `text` (an element's text against the background
// around it), `border` (a frame against what lies outside it), `focus` (the
// focus ring against what lies outside it) and `mark` (a chart's marks against
// the chart). Each as { kind, what, ratio, fg, bg }.
export async function measurePairs(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const board = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = board.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    const { data: pixels, width, height } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const density = bitmap.width / innerWidth;

    const channels = (css) => (css.match(/[\d.]+/g) || []).map(Number);
    const opaque = (css) => { const c = channels(css); return c.length >= 3 && (c.length < 4 || c[3] >= 0.99); };
    const luminance = ([r, g, b]) => {
      const linear = (v) => { const c = v / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const ratio = (a, b) => {
      const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (hi + 0.05) / (lo + 0.05);
    };
    const near = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) < 48;

    // The most frequent colour of the screen's pixels in the rectangles given
    // (CSS pixels), leaving out those near `skip`.
    function dominant(rects, skip) {
      const counts = new Map();
      for (const r of rects) {
        const x0 = Math.max(0, Math.floor(r.x0 * density));
        const y0 = Math.max(0, Math.floor(r.y0 * density));
        const x1 = Math.min(width, Math.ceil(r.x1 * density));
        const y1 = Math.min(height, Math.ceil(r.y1 * density));
        const step = Math.max(1, Math.floor(Math.sqrt(((x1 - x0) * (y1 - y0)) / 40000)));
        for (let y = y0; y < y1; y += step) {
          for (let x = x0; x < x1; x += step) {
            const i = 4 * (y * width + x);
            const colour = [pixels[i], pixels[i + 1], pixels[i + 2]];
            if (!skip || !near(colour, skip)) {
              const key = colour.join();
              counts.set(key, (counts.get(key) || 0) + 1);
            }
          }
        }
      }
      let best = null;
      let most = 0;
      for (const [key, count] of counts) {
        if (count > most) {
          best = key;
          most = count;
        }
      }
      return best && best.split(',').map(Number);
    }
    // A band `from`..`to` CSS pixels outside a box, on all four sides.
    const around = (box, from, to) => [
      { x0: box.left - to, y0: box.top - to, x1: box.right + to, y1: box.top - from },
      { x0: box.left - to, y0: box.bottom + from, x1: box.right + to, y1: box.bottom + to },
      { x0: box.left - to, y0: box.top - from, x1: box.left - from, y1: box.bottom + from },
      { x0: box.right + from, y0: box.top - from, x1: box.right + to, y1: box.bottom + from },
    ];
    const describe = (element) => `${element.tagName.toLowerCase()}#${element.id}.${element.className.baseVal ??
      element.className} "${(element.textContent || '').trim().slice(0, 16)}"`;
    const pairs = [];
    const add = (kind, element, fg, bg) => {
      if (fg && bg) {
        pairs.push({ kind, what: describe(element), ratio: Math.round(ratio(fg, bg) * 100) / 100, fg: fg.join(),
          bg: bg.join() });
      }
    };

    for (const element of document.querySelectorAll('body *')) {
      if (!element.checkVisibility({ visibilityProperty: true })) {
        continue;
      }
      const box = element.getBoundingClientRect();
      if (box.width < 4 || box.height < 4 || box.bottom <= 0 || box.top >= innerHeight) {
        continue;
      }
      const style = getComputedStyle(element);
      const own = [...element.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      if (own && opaque(style.color)) {
        const fg = channels(style.color);
        add('text', element, fg, dominant([{ x0: box.left, y0: box.top, x1: box.right, y1: box.bottom }], fg));
      }
      const border = parseFloat(style.borderTopWidth);
      if (border >= 2 && style.borderTopStyle !== 'none' && opaque(style.borderTopColor)) {
        const fg = channels(style.borderTopColor);
        add('border', element, fg, dominant(around(box, 1, 3), fg));
      }
      if (element === document.activeElement && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0) {
        const fg = channels(style.outlineColor);
        const out = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
        add('focus', element, fg, dominant(around(box, out + 1, out + 4), fg));
      }
      if (element instanceof SVGGeometryElement && element.ownerSVGElement) {
        const paint = element.getAttribute('stroke') || element.getAttribute('fill');
        const svg = element.ownerSVGElement.getBoundingClientRect();
        if (paint && paint.startsWith('#')) {
          const fg = [1, 3, 5].map((at) => parseInt(paint.slice(at, at + 2), 16));
          add('mark', element, fg,
            dominant([{ x0: svg.left, y0: svg.top, x1: svg.right, y1: svg.bottom }], fg));
        }
      }
    }
    return pairs;
  }, png);
}

// The pairs under the least each kind needs: 7:1 for text and 3:1 for the rest
// in the high-contrast look; 4.5:1 for text in the standard one.
export function pairsBelow(pairs, highContrast) {
  const least = highContrast ? { text: 7, border: 3, focus: 3, mark: 3 } : { text: 4.5 };
  return pairs.filter((pair) => pair.kind in least && pair.ratio < least[pair.kind]);
}
