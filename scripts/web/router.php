<?php
// The loopback server of scripts/test-web: the static site as a host would serve it (the
// compressed copy of a file when the browser takes gzip, revalidation with ETag and
// Last-Modified, ranges of a file), and the time-stamp service at the same origin, side by side.
// With PLANETEE_PLAIN_HOST=1 in its environment it is a plain file server instead: no service
// (its path answers 404) and no compressed copies.
$plain = getenv("PLANETEE_PLAIN_HOST") === "1";
$path = parse_url($_SERVER["REQUEST_URI"], PHP_URL_PATH);
if ($path === "/timestamp.php" && !$plain) {
    require __DIR__ . "/../../server/timestamp.php";
    return true;
}
// A slow client (the throttled test) takes longer than php.ini's time limit for a large file.
set_time_limit(0);
$root = $_SERVER["DOCUMENT_ROOT"];
$file = realpath($root . ($path === "/" ? "/index.html" : $path));
if ($file === false || strpos($file, realpath($root)) !== 0 || !is_file($file)) {
    http_response_code(404);
    header("Content-Type: text/plain");
    echo "not found\n";
    return true;
}
$types = ["html" => "text/html; charset=utf-8", "js" => "text/javascript", "wasm" => "application/wasm",
          "ttf" => "font/ttf", "png" => "image/png", "json" => "application/json",
          "webmanifest" => "application/manifest+json", "gz" => "application/gzip"];
$extension = pathinfo($file, PATHINFO_EXTENSION);
header("Content-Type: " . ($types[$extension] ?? "application/octet-stream"));
header("Cache-Control: no-cache");
header("Vary: Accept-Encoding");
$accepts = strpos($_SERVER["HTTP_ACCEPT_ENCODING"] ?? "", "gzip") !== false;
if (!$plain && $accepts && is_file($file . ".gz")) {
    header("Content-Encoding: gzip");
    $file .= ".gz";
}
$size = filesize($file);
$modified = filemtime($file);
$etag = '"' . md5_file($file) . '"';  // by content: a copied site keeps its tags
header("ETag: " . $etag);
header("Last-Modified: " . gmdate("D, d M Y H:i:s", $modified) . " GMT");
header("Accept-Ranges: bytes");
if (($_SERVER["HTTP_IF_NONE_MATCH"] ?? "") === $etag) {
    http_response_code(304);
    return true;
}
$from = 0;
$to = $size - 1;
if (preg_match('/^bytes=(\d+)-(\d*)$/', $_SERVER["HTTP_RANGE"] ?? "", $m)) {
    $from = (int)$m[1];
    if ($m[2] !== "") $to = min($to, (int)$m[2]);
    if ($from > $to) {
        http_response_code(416);
        header("Content-Range: bytes */" . $size);
        return true;
    }
    http_response_code(206);
    header("Content-Range: bytes $from-$to/$size");
}
header("Content-Length: " . ($to - $from + 1));
if ($_SERVER["REQUEST_METHOD"] === "HEAD") return true;
$in = fopen($file, "rb");
fseek($in, $from);
$left = $to - $from + 1;
while ($left > 0 && !feof($in)) {
    $chunk = fread($in, min(65536, $left));
    echo $chunk;
    $left -= strlen($chunk);
}
fclose($in);
return true;
