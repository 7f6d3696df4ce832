// The page's icons. Pictures the art brings (square PNGs in the generated assets' icons/) are
// used as they are; without them each size is rendered here from a square of the home
// screen's background (the skyline, the moon and the graveyard), averaged down pixel by pixel.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { decodePng, encodePng } from './png.mjs';

export const ICON_SIZES = [72, 96, 128, 144, 192, 256, 384, 512];
const BACKGROUND = 'home_bg.png';
// The square of the background the icon shows, as shares of its height (left edge as a share
// of its width): the moon at the top right, the graves at the bottom.
const SQUARE = { left: 0.5, top: 0.06, side: 0.86 };

// Each pixel of the result is the mean of the source pixels under it (weighted by how much of
// each it covers), so that thin lines of the art stay visible at small sizes.
function averageDown(source, x0, y0, side, size) {
  const out = Buffer.alloc(size * size * 4);
  const scale = side / size;
  for (let y = 0; y < size; ++y) {
    const sy0 = y0 + y * scale, sy1 = sy0 + scale;
    for (let x = 0; x < size; ++x) {
      const sx0 = x0 + x * scale, sx1 = sx0 + scale;
      const sum = [0, 0, 0, 0];
      let weight = 0;
      for (let sy = Math.floor(sy0); sy < Math.ceil(sy1); ++sy) {
        const wy = Math.min(sy + 1, sy1) - Math.max(sy, sy0);
        for (let sx = Math.floor(sx0); sx < Math.ceil(sx1); ++sx) {
          const w = wy * (Math.min(sx + 1, sx1) - Math.max(sx, sx0));
          const at = (Math.min(sy, source.height - 1) * source.width + Math.min(sx, source.width - 1)) * 4;
          for (let k = 0; k < 4; ++k) sum[k] += source.rgba[at + k] * w;
          weight += w;
        }
      }
      for (let k = 0; k < 4; ++k) out[(y * size + x) * 4 + k] = Math.round(sum[k] / weight);
      out[(y * size + x) * 4 + 3] = 255;  // an icon is opaque
    }
  }
  return { width: size, height: size, rgba: out };
}

// [{ size, bytes }] for the page's manifest.
export function makeIcons(assets) {
  const brought = join(assets, 'icons');
  if (existsSync(brought)) {
    const icons = [];
    for (const name of readdirSync(brought).filter((n) => n.endsWith('.png')).sort()) {
      const bytes = readFileSync(join(brought, name));
      const { width, height } = decodePng(bytes, name);
      if (width === height) icons.push({ size: width, bytes });
    }
    if (icons.some((i) => i.size >= 512) && icons.some((i) => i.size >= 192)) return icons;
  }
  const background = decodePng(readFileSync(join(assets, BACKGROUND)), BACKGROUND);
  const side = Math.round(SQUARE.side * background.height);
  const x0 = Math.min(Math.round(SQUARE.left * background.width), background.width - side);
  const y0 = Math.round(SQUARE.top * background.height);
  return ICON_SIZES.map((size) => ({ size, bytes: encodePng(averageDown(background, x0, y0, side, size)) }));
}
