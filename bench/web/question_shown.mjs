// When the page's start-up question is in sight, for the benchmarks that
// time it.

// Navigates to `url` and gives the time the question showed: the first
// frame that has its box, with the face it is drawn in (the first of its
// families the page has) loaded; each frame from the document's start looks.
export async function questionShown(page, url) {
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      const box = document.querySelector('#stage [role=dialog]');
      const faces = [...document.fonts];
      const family = box && getComputedStyle(box).fontFamily.split(',').map((f) => f.trim().replace(/^"|"$/g, ''))
        .find((f) => faces.some((face) => face.family === f));
      if (family && faces.some((face) => face.family === family && face.status === 'loaded') &&
          document.fonts.check(`16px ${family}`, box.textContent)) {
        window.questionShownAt = performance.now();
      } else {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return (await page.waitForFunction(() => window.questionShownAt, { timeout: 30000, polling: 5 })).jsonValue();
}
