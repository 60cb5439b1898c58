<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>À propos</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>Autorisation d’accessibilité requise</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>Langue de l’app</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Comportement</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>Choisissez les moteurs et modèles d’IA.</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>Terminé</translation>
    </message>
    <message>
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>Le raccourci remplace aussitôt le texte sélectionné. Pour afficher plutôt une traduction dans une fenêtre, utilisez l’icône de la zone de notification.</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>Les raccourcis et la traduction sur place ont besoin de l’accessibilité pour lire le texte sélectionné.</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>Raccourcis, fenêtres et application de la traduction.</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>ID d’installation</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>Paires de langues, raccourcis et téléchargements de glossaires.</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>Langues</translation>
    </message>
    <message>
      <source>License of %@: %@</source>
      <translation>Licence de %@ : %@</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>Autorisation accordée</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>Autorisation non accordée</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>Autorisations nécessaires pour lire et remplacer le texte sélectionné.</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>Politique de confidentialité</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>Réinitialiser l’emplacement des fenêtres de traduction</translation>
    </message>
    <message>
      <source>Source code of %@</source>
      <translation>Code source de %@</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>Lien vers la source</translation>
    </message>
    <message>
      <source>System</source>
      <translation>Système</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>Conditions d’utilisation</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>Licences tierces</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>Licences tierces…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traduction</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>Traduction</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Fenêtres de traduction</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>Utilisez ce bouton si vous avez perdu la fenêtre de traduction ou la fenêtre de résultat et souhaitez la ramener au centre de l’écran.</translation>
    </message>
    <message>
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix copie votre sélection avec Ctrl+C et colle la traduction avec Ctrl+V en envoyant des frappes clavier, ce qui exige une session X11 autorisant les saisies simulées (l’extension XTEST). Sans cela, les raccourcis et le menu Alt + clic droit ne peuvent pas lire le texte sélectionné.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>Version, liens juridiques et ID d’installation de cet ordinateur.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Site web</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>Votre session X11 refuse toujours à Velarix la capture du clavier. Relancez l’app pour qu’elle vérifie à nouveau ; si cela ne suffit pas, fermez la session puis rouvrez-la.</translation>
    </message>
  </context>
</TS>
