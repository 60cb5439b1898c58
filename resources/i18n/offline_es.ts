<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ bytes</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>El motor «%@» se detuvo.</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>El motor «%@» se detuvo: %@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>El motor «%@» tardó demasiado en cargarse.</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d h %d min</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d min %d s</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d s</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1 h %d min</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>Un párrafo es demasiado largo para el motor sin conexión. Divídelo en párrafos más cortos y vuelve a traducir.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>No se pudo descomprimir el llama.cpp incluido.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>No se encontró el llama.cpp incluido en la aplicación.</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>Descargando el modelo EuroLLM…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>Descargando el modelo Hy-MT2…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>Descargando el modelo LMT-60…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>La instalación falló.</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>No se encontró un puerto libre para el motor sin conexión.</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>La descarga del modelo del motor «%1$@» tiene un tamaño incorrecto: se esperaban %2$@ y se recibieron %3$@.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>El motor «%@» no pudo abrir su archivo de modelo.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>El motor «%@» no pudo abrir su archivo de modelo: %@.</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>No se pudo crear la carpeta %1$@: %2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>No se pudo mover el entorno de ejecución de llama.cpp a %1$@: %2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>No se pudo mover el modelo a %1$@: %2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>No se pudo descargar el modelo: el servidor respondió con el estado HTTP %@.</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>La descarga del modelo se detuvo: no llegaron datos durante demasiado tiempo. Comprueba tu conexión de red e instálalo de nuevo.</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>La descarga del modelo se detuvo: el servidor envió más datos de los que contiene el modelo. Vuelve a instalarlo para intentarlo de nuevo.</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>El archivo del modelo del motor «%@» está dañado. Abre Ajustes → Traducción → Proveedor de IA y haz clic en «Reinstalar» para repararlo.</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>No se pudieron establecer los permisos de %1$@: %2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>El motor sin conexión seleccionado no está instalado. Abre Ajustes → Traducción → Proveedor de IA y haz clic en «Instalar motor sin conexión».</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>Descomprimiendo llama.cpp…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>permiso denegado</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>falta el archivo</translation>
    </message>
  </context>
</TS>
