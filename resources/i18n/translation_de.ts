<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>Ein Netzwerkfehler ist aufgetreten (Code %d).</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>Es konnte keine sichere Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>Es wurde kein Server mit dem angegebenen Hostnamen gefunden.</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>API-Fehler %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>API-Fehler %lld: %@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>Kein API-Schlüssel festgelegt. Öffnen Sie die Einstellungen und fügen Sie Ihren Schlüssel hinzu.</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>Zum Ersetzen von Text ist die Bedienungshilfen-Berechtigung erforderlich. Velarix braucht eine X11-Sitzung, die künstliche Tastatureingaben erlaubt (XTEST); siehe Velarix-Einstellungen → Bedienungshilfen.</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>Es konnte keine Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>Der übersetzte Text konnte nicht eingefügt werden.</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>Ungültige API-URL.</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>Schlüssel werden nur über HTTPS oder an diesen Computer gesendet. Prüfen Sie die API-Adresse.</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>Es läuft kein Schlüsselbund-Dienst, daher kann der API-Schlüssel nicht gelesen werden.</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>Kein Text ausgewählt.</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>Die Offline-Engine wurde beendet. Versuchen Sie die Übersetzung erneut.</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>Der API-Schlüssel enthält Zeichen, die sich nicht senden lassen, etwa einen Zeilenumbruch oder einen Tabulator. Öffnen Sie die Einstellungen und geben Sie Ihren Schlüssel erneut ein.</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>Die Antwort von %@ war viel zu groß und wurde nicht gelesen.</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>Die Daten konnten nicht gelesen werden, da sie nicht das richtige Format haben.</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>Die Tastaturbelegung hat keine Taste für das Tastenkürzel zum Kopieren. Fügen Sie eine Belegung mit lateinischen Buchstaben hinzu, etwa Englisch (USA), und versuchen Sie es erneut.</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>Der Schlüsselbund ist gesperrt, daher kann der API-Schlüssel nicht gelesen werden; entsperren Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>Die Netzwerkverbindung wurde unterbrochen.</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>Zeitüberschreitung bei der Anfrage.</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>Die Anfrage wurde abgebrochen.</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>Der Server hat die Anfrage an eine Adresse umgeleitet, der nicht gefolgt wird.</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>Unerwartete Antwort des KI-Anbieters.</translation>
    </message>
  </context>
</TS>
