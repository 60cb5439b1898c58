<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>No se pueden guardar los ajustes</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>Ajustes no guardados: no se puede escribir %1$@ (%2$@).</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix no pudo crear su carpeta de datos en %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix no encontró ninguna carpeta para sus datos.</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix no pudo escribir «%1$@»: %2$@. Tus cambios siguen vigentes hasta que salgas de Velarix y se guardarán todos con el próximo cambio, en cuanto se pueda escribir el archivo.</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>no hay permiso para modificar el archivo o su carpeta</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>error del sistema: %@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>el disco está lleno</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>el disco informó de un error de entrada/salida</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>el sistema de archivos es de solo lectura</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>la copia escrita quedó incompleta</translation>
    </message>
  </context>
</TS>
