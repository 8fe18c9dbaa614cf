// What the browser tests share: Debian's chromium through playwright-core
// (headless, a fresh profile, no proxy: only the loopback server is
// reached), the lumis executable run in the background with the address
// of its web view read from what it says, and the test artefacts' folder.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

export const lumis = process.env.LUMIS_BINARY;
export const artefacts = process.env.LUMIS_ARTEFACTS;
fs.mkdirSync(artefacts, { recursive: true });

export function tempFolder(name) {
  const dir = path.join(artefacts, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

export async function browser(width, height) {
  const profile = fs.mkdtempSync(path.join(artefacts, "profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.LUMIS_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-proxy-server"],
    viewport: { width, height },
    timeout: 60000,
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  // Every request must stay on the loopback server.
  page.on("request", (r) => { if (!r.url().startsWith("http://127.0.0.1:")) problems.push("request to " + r.url()); });
  return {
    context, page, problems,
    async close() { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); },
  };
}

// Runs lumis with the arguments; resolves with the child and its web
// view's address once it has said it.
export function runLumis(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(lumis, args, { stdio: ["ignore", "pipe", "pipe"] });
    let said = "";
    const timer = setTimeout(() => reject(new Error("no web view address: " + said)), 30000);
    child.stderr.on("data", (d) => {
      said += d;
      const m = said.match(/web view at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) { clearTimeout(timer); resolve({ child, url: m[1], said: () => said }); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`lumis ended (${code}): ${said}`)); });
  });
}

export function stop(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve(child.exitCode);
    child.removeAllListeners("exit");
    child.on("exit", (code) => resolve(code));
    child.kill("SIGTERM");
  });
}

function greyPixels(width, height, level) {
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) pixels[y * width + x] = level(x, y);
  return pixels;
}

// A P5 grey map: width x height, pixel (x, y) = level(x, y).
export function writePgm(file, width, height, level) {
  const header = Buffer.from(`P5\n${width} ${height}\n255\n`);
  fs.writeFileSync(file, Buffer.concat([header, greyPixels(width, height, level)]));
}

// The same as an 8-bit grey PNG, written here from the format's chunks.
export function writeGreyPng(file, width, height, level) {
  const pixels = greyPixels(width, height, level);
  const raw = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; y++) pixels.copy(raw, y * (width + 1) + 1, y * width, (y + 1) * width);
  const chunk = (type, data) => {
    const length = Buffer.alloc(4), crc = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([Buffer.from(type), data])));
    return Buffer.concat([length, Buffer.from(type), data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bit depth; colour type 0 (grey), no interlace
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
}

export function runToEnd(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(lumis, args, { stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    child.stdout.on("data", (d) => (out += d));
    child.stderr.on("data", (d) => (out += d));
    child.on("exit", (code) => (code === 0 ? resolve(out) : reject(new Error(`lumis ${args[0]} failed: ${out}`))));
  });
}
