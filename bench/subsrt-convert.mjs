// SPDX-License-Identifier: GPL-3.0-or-later
// Converts every .smi file of a folder (code page 949) to UTF-8 SubRip with
// subsrt-ts, in one process: the JavaScript peer of the benchmark.
//   node subsrt-convert.mjs FILMS OUT
import { readdirSync, readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import subsrt from "subsrt-ts";

const [films, out] = process.argv.slice(2);
if (!films || !out) {
  console.error("usage: node subsrt-convert.mjs FILMS OUT");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
// The WHATWG "euc-kr" decoder is Microsoft's code page 949.
const decoder = new TextDecoder("euc-kr");
let cues = 0;
for (const name of readdirSync(films).filter((n) => n.endsWith(".smi")).sort()) {
  const text = decoder.decode(readFileSync(join(films, name)));
  const srt = subsrt.convert(text, { format: "srt" });
  cues += (srt.match(/ --> /g) || []).length;
  writeFileSync(join(out, name.replace(/\.smi$/, ".srt")), srt);
}
console.log(`${cues} cues`);
