// How the page loads what the game needs before its first frame: the
// font and the game's code. Module.page (web_page.js) is the rest of the
// page; this runs after it.
/* global Module, FS, addRunDependency, removeRunDependency, TOVAK_LIMITS */
// The packed face must be ready before the first line of text is drawn;
// it loads beside the game's data, not after it.
Module.fontLoad = new FontFace('TovakGothic', 'url(tovak-gothic.woff2)').load();
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  addRunDependency('tovak-font');
  Module.fontLoad.then((f) => {
    document.fonts.add(f);
    removeRunDependency('tovak-font');
  }, () => {
    Module.printErr('tovak-action: tovak-gothic.woff2: the page cannot load its font');
  });
});

// The game's code comes gzipped (index.wasm.gz, some 40 % of index.wasm):
// a plain static server sends it as it is and the page inflates it. A
// browser without DecompressionStream, or a page without the copy, takes
// index.wasm. The page's head has already asked for the copy.
Module.instantiateWasm = function (imports, receive) {
  const bytesOf = (name, request) => (request || fetch(name)).then((response) => {
    if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
    return response.arrayBuffer();
  });
  const inflated = () => bytesOf('index.wasm.gz', Module.codeRequest).then((buffer) => {
    const b = new Uint8Array(buffer, 0, Math.min(2, buffer.byteLength));
    // A server that sends .gz files gzip-encoded has had the browser inflate it.
    if (b[0] !== 0x1F || b[1] !== 0x8B) return buffer;
    return new Response(new Blob([buffer]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  });
  const code = typeof DecompressionStream === 'function'
    ? inflated().catch(() => bytesOf('index.wasm')) : bytesOf('index.wasm');
  code.then((bytes) => WebAssembly.instantiate(bytes, imports)).then((result) => {
    receive(result.instance, result.module);
  }, (e) => {
    Module.printErr('tovak-action: index.wasm: the page cannot load the game\'s code (' + e.message + ')');
  });
  return {};
};
