// Stages in and out of the page: the shipped stages, a local file, the
// download, and the share link (the bytes deflated into the fragment).
'use strict';

function bytesToString(u8) {
  let s = '';
  for (let i = 0; i < u8.length; ++i) s += String.fromCharCode(u8[i]);
  return s;
}

function stringToBytes(s) {
  const u8 = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) u8[i] = s.charCodeAt(i) & 0xff;
  return u8;
}

async function readStream(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function deflateRaw(u8) {
  return readStream(new Blob([u8]).stream().pipeThrough(new CompressionStream('deflate-raw')));
}

async function inflateRaw(u8) {
  return readStream(new Blob([u8]).stream().pipeThrough(new DecompressionStream('deflate-raw')));
}

function toBase64Url(u8) {
  return btoa(bytesToString(u8)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Gives the bytes, or throws with what is wrong with the text.
function fromBase64Url(text) {
  const bad = text.search(/[^A-Za-z0-9_-]/);
  if (bad >= 0) throw new Error(`character ${bad + 1} ('${text[bad]}') is not base64url`);
  if (text.length % 4 === 1) throw new Error('its length is not that of base64 text');
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice(0, (4 - (text.length % 4)) % 4);
  return stringToBytes(atob(b64));
}

async function shareFragment(rows) {
  return '#s=' + toBase64Url(await deflateRaw(stringToBytes(stageBytes(rows))));
}

// Reads a stage from a location's fragment: {rows}, {error}, or {} when the
// fragment holds no stage at all.
async function stageFromFragment(hash) {
  const m = /^#s=(.*)$/.exec(hash);
  if (!m) return {};
  let packed;
  try {
    packed = fromBase64Url(m[1]);
  } catch (e) {
    return { error: `The shared link is damaged: ${e.message}.` };
  }
  if (packed.length === 0) return { error: 'The shared link is damaged: it holds no stage.' };
  let bytes;
  try {
    bytes = await inflateRaw(packed);
  } catch (e) {
    return { error: 'The shared link is damaged: its data does not inflate (cut short or altered?).' };
  }
  const parsed = parseStage(bytesToString(bytes));
  if (parsed.error) return { error: `The shared link does not hold a good stage: ${parsed.error}.` };
  return parsed;
}

async function fetchStage(url) {
  const res = await fetch(url);
  if (!res.ok) throw new Error(`${url}: ${res.status}`);
  return bytesToString(new Uint8Array(await res.arrayBuffer()));
}

function readLocalFile(file) {
  if (file.size > MAX_FILE_BYTES) {
    return Promise.resolve({ error: `${file.name}: the file is ${file.size} bytes, far too big for a stage (at most ${ROWS * (MAX_COLUMNS + 2)})` });
  }
  return file.arrayBuffer().then((buf) => {
    const parsed = parseStage(bytesToString(new Uint8Array(buf)));
    if (parsed.error) return { error: `${file.name}: ${parsed.error}` };
    return parsed;
  });
}

function downloadStage(rows, name) {
  const blob = new Blob([stringToBytes(stageBytes(rows))], { type: 'application/octet-stream' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}
