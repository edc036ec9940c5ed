<?php
// Trusted UTC time for the game: GET /timestamp.php answers the decimal seconds since 1970-01-01.
// Stateless, so any number of instances can sit behind a load balancer.
if ($_SERVER['REQUEST_METHOD'] !== 'GET') {
    http_response_code(405);
    header('Allow: GET');
    exit;
}
header('Content-Type: text/plain');
header('Cache-Control: no-store');
echo time();
