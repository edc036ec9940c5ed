<?php
// The loopback server of scripts/test-web: the static site, and the time-stamp service at the
// same origin, as a host would serve them side by side.
if (parse_url($_SERVER["REQUEST_URI"], PHP_URL_PATH) === "/timestamp.php") {
    require __DIR__ . "/../../server/timestamp.php";
    return true;
}
return false;
