// Captures of the page on a 390x844 phone at pixel ratio 3, to look at the art by eye: the home
// screen, the shop and a stage. Usage: KNIFE_WEB_SITE=DIR node tests/web/capture.js OUT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import {
  centreOf, describeUi, findButton, launchBrowser, openPage, pagePoint, phone, playing, startServer, touch, waitForGame,
} from "./harness.js";

const out = process.argv[2];
if (!out) {
  console.error("usage: KNIFE_WEB_SITE=DIR node tests/web/capture.js OUT_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(await browser.newContext(phone), server.url + "?seed=7&mute");
  await waitForGame(page, playing);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(out, "home.png") });
  async function press(name) {
    const ui = await describeUi(page);
    await touch(page, await pagePoint(page, ui, centreOf(findButton(ui, name))));
    await page.waitForTimeout(1500);
  }
  await press("Shop");
  await page.screenshot({ path: join(out, "shop.png") });
  await press("Back");
  await press("Play");
  await page.screenshot({ path: join(out, "stage.png") });
  console.log(`captures in ${out}`);
} finally {
  await browser.close();
  await server.close();
}
