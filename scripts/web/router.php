<?php
// The loopback server of scripts/test-web: the static site as a host would serve it (the
// compressed copy of a file when the browser takes gzip, no caching without revalidation), and
// the time-stamp service at the same origin, side by side.
$path = parse_url($_SERVER["REQUEST_URI"], PHP_URL_PATH);
if ($path === "/timestamp.php") {
    require __DIR__ . "/../../server/timestamp.php";
    return true;
}
// A slow client (the throttled test) takes longer than php.ini's time limit for a large file.
set_time_limit(0);
$root = $_SERVER["DOCUMENT_ROOT"];
$file = realpath($root . ($path === "/" ? "/index.html" : $path));
if ($file === false || strpos($file, realpath($root)) !== 0 || !is_file($file)) return false;
$types = ["html" => "text/html; charset=utf-8", "js" => "text/javascript", "wasm" => "application/wasm",
          "data" => "application/octet-stream", "ttf" => "font/ttf", "png" => "image/png",
          "json" => "application/json", "webmanifest" => "application/manifest+json"];
$extension = pathinfo($file, PATHINFO_EXTENSION);
header("Content-Type: " . ($types[$extension] ?? "application/octet-stream"));
header("Cache-Control: no-cache");
header("Vary: Accept-Encoding");
$accepts = strpos($_SERVER["HTTP_ACCEPT_ENCODING"] ?? "", "gzip") !== false;
if ($accepts && is_file($file . ".gz")) {
    header("Content-Encoding: gzip");
    $file .= ".gz";
}
header("Content-Length: " . filesize($file));
readfile($file);
return true;
