<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>Über</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>Bedienungshilfen-Berechtigung erforderlich</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>App-Sprache</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Verhalten</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>KI-Engines und Modelle wählen.</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>Fertig</translation>
    </message>
    <message>
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>Das Tastenkürzel ersetzt den markierten Text sofort. Um eine Übersetzung stattdessen in einem Fenster zu zeigen, nutzen Sie das Symbol im Systembereich der Leiste.</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>Tastenkürzel und die Übersetzung an Ort und Stelle brauchen die Bedienungshilfen, um markierten Text zu lesen.</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>Tastenkürzel, Fenster und wie die Übersetzung eingesetzt wird.</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>Installations-ID</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>Sprachpaare, Tastenkürzel und Glossar-Downloads.</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>Sprachen</translation>
    </message>
    <message>
      <source>License of %@: %@</source>
      <translation>Lizenz von %@: %@</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>Berechtigung erteilt</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>Berechtigung nicht erteilt</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>Berechtigungen zum Lesen und Ersetzen von markiertem Text.</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>Datenschutzerklärung</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>Position der Übersetzungsfenster zurücksetzen</translation>
    </message>
    <message>
      <source>Source code of %@</source>
      <translation>Quellcode von %@</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>Quelllink</translation>
    </message>
    <message>
      <source>System</source>
      <translation>System</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>Lizenzen von Drittanbietern</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>Lizenzen von Drittanbietern …</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Übersetzung</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>Übersetzung</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Übersetzungsfenster</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>Verwenden Sie diese Schaltfläche, wenn Sie das Übersetzungsfenster oder das Ergebnisfenster verloren haben und es zurück in die Bildschirmmitte holen möchten.</translation>
    </message>
    <message>
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix kopiert Ihre Auswahl mit Strg+C und fügt die Übersetzung mit Strg+V ein, indem es Tastendrücke sendet. Dafür braucht es eine X11-Sitzung, die künstliche Eingaben erlaubt (die XTEST-Erweiterung). Ohne sie können Tastenkürzel und das Menü Alt + Rechtsklick den markierten Text nicht lesen.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>Version, rechtliche Links und die Installations-ID dieses Computers.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Website</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>Ihre X11-Sitzung verweigert Velarix weiterhin den Zugriff auf die Tastatur. Starten Sie die App neu, damit sie erneut prüft; hilft das nicht, melden Sie sich ab und wieder an.</translation>
    </message>
  </context>
</TS>
