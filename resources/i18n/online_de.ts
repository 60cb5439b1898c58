<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>Die Cloudflare-Konfiguration ist noch nicht geladen. Starten Sie die App neu oder aktualisieren Sie sie in den Einstellungen.</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Cloudflare-Fehler %lld: %@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare hat eine leere Übersetzung geliefert.</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>Ungültige Cloudflare-Worker-URL.</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>Für den Velarix-Onlinedienst ist keine Adresse eingerichtet. Legen Sie sie in der Einstellung vx.cloudflareWorkerURL fest.</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>Das Installationstoken für Cloudflare-Übersetzungen kann nicht gespeichert werden, weil der Schlüsselbund nicht verfügbar ist. Entsperren Sie Ihren Schlüsselbund oder richten Sie ihn ein, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>Diese Installation ist für Cloudflare-Übersetzungen gesperrt.</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>Diese Installation ist gesperrt: %@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>Diese Installation ist für Cloudflare-Übersetzungen nicht berechtigt.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>Zu viele Anfragen. Versuchen Sie es in %lld Stunde(n) erneut.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>Zu viele Anfragen. Versuchen Sie es in %lld Minute(n) erneut.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>Zu viele Anfragen. Versuchen Sie es in %lld Sekunde(n) erneut.</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Unerwartete Antwort von Cloudflare.</translation>
    </message>
  </context>
</TS>
