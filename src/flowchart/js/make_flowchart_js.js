// Joins the flowchart.js package and its Raphael dependency (both from node_modules, see
// package.json) into the one browser script that every flowchart page carries inline.
//
//   node make_flowchart_js.js <node_modules folder> <output file>
'use strict';
const fs = require('fs');
const path = require('path');

const [modulesDir, outFile] = process.argv.slice(2);
if (!modulesDir || !outFile) {
  console.error('usage: make_flowchart_js.js <node_modules> <output>');
  process.exit(2);
}

const packages = {
  'flowchart.js': path.join(modulesDir, 'flowchart.js'),
  raphael: path.join(modulesDir, 'raphael'),
};
const entry = path.join(packages['flowchart.js'], 'index.js');
const prebuilt = { raphael: path.join(packages.raphael, 'raphael.min.js') };

const ids = new Map(); // file -> id
const order = [];

function resolve(fromFile, name) {
  if (prebuilt[name]) return prebuilt[name];
  if (!name.startsWith('.')) throw new Error(`${fromFile}: unknown package ${name}`);
  let file = path.resolve(path.dirname(fromFile), name);
  if (!file.endsWith('.js')) file += '.js';
  return file;
}

function add(file) {
  if (ids.has(file)) return ids.get(file);
  const id = ids.size;
  ids.set(file, id);
  const source = fs.readFileSync(file, 'utf8');
  const record = { id, file, source, map: {} };
  order.push(record);
  if (!Object.values(prebuilt).includes(file)) {
    const re = /require\(\s*['"]([^'"]+)['"]\s*\)/g;
    // Commented-out requires are harmless: they only add a module that is never run.
    for (let m; (m = re.exec(source));) record.map[m[1]] = add(resolve(file, m[1]));
  }
  return id;
}

add(entry);

const version = (dir) => JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version;
let out = `/* flowchart.js ${version(packages['flowchart.js'])} with Raphael ${version(packages.raphael)}; `
  + 'both MIT licensed, see their packages. Joined into one file for the flowchart page. */\n'
  + '(function () {\nvar defs = [];\n';
for (const r of order) {
  out += `defs[${r.id}] = [function (module, exports, require) {\n${r.source}\n}, ${JSON.stringify(r.map)}];\n`;
}
out += `var cache = [];
function load(id) {
  if (cache[id]) return cache[id].exports;
  var module = cache[id] = { exports: {} };
  var map = defs[id][1];
  defs[id][0].call(module.exports, module, module.exports, function (name) {
    if (!(name in map)) throw new Error('flowchart: no module ' + name);
    return load(map[name]);
  });
  return module.exports;
}
load(0);
})();
`;
// The script is placed inline in the page: it must not close its own script element.
out = out.replace(/<\/script/gi, '<\\/script');
fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, out);
